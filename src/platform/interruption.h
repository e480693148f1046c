// How a run ends when it is interrupted or its console goes: the signals, the standard
// streams, and the record of the files an interruption removes.
#pragma once

namespace zanthor {

// A path as the system's file calls take it.
#ifdef _WIN32
using SystemPathChar = wchar_t;
#else
using SystemPathChar = char;
#endif

// Opens each of standard input, output and error that is closed on the null device, so
// that no file opened later gets its descriptor and the console's text with it. The
// first thing the program does.
void OpenClosedStandardStreams();

// From here on an interruption (SIGINT, SIGTERM or SIGHUP; on Windows Ctrl-C,
// Ctrl-Break or the console window closed) removes the temporary files of the output
// files being written, so that it renames nothing more, writes one line on standard
// error that says where the run stopped and what stays, and ends the process with
// 128 + the signal (130 on Windows). A signal ignored when the program started (under
// nohup, or in a background job) stays ignored. A console that goes away (a closed
// pipe) costs only its text: its writes fail quietly and the run goes on.
void HandleInterruptions();

// One step in the life of an output file written under a temporary name: creating it
// along with its record, or renaming (or removing) it and ending the record. An
// interruption waits until no step is under way, so it finds every temporary file in
// the record and no rename half done. The thread of a step takes no interruption
// while the step lasts, and a step allocates nothing, since the thread an interruption
// arrives on may hold the heap's lock.
class FileStep {
 public:
  FileStep();
  ~FileStep();
  FileStep(const FileStep&) = delete;
  FileStep& operator=(const FileStep&) = delete;

  // Records `temporary`, which is to become the file `name` (a bare file name), before
  // it is created; the caller keeps both texts as they are until Forget. Returns the
  // record's slot, or -1 when the record is full: an interruption then leaves that
  // file behind. A file written ahead of its turn (`ahead`) is not the file being
  // written in the interruption's line until TakeTurn, as a run that wrote one file
  // after the other would not yet have begun it.
  int Record(const SystemPathChar* temporary, const char* name, bool ahead = false);
  // The turn of the file written ahead in `slot` (-1: none) has come: from now on it is
  // the file being written, as if it had been created now.
  void TakeTurn(int slot);
  // Ends the record of `slot` (-1: none) once its file has been renamed to its name
  // (`finished`) or removed.
  void Forget(int slot, bool finished);

 private:
  unsigned blocked_ = 0;  // the interruption's signals that the step blocked, one bit each
};

}  // namespace zanthor
