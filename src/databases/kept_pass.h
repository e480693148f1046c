// A pass converted ahead of its turn: what it prints and logs kept, its files written ahead.
#pragma once

#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_folder.h"
#include "export/document.h"
#include "platform/console.h"
#include "platform/files.h"

namespace zanthor {

// A pass (a level, a database) converted ahead of its turn, on a thread of its own.
// What it prints, and the reports of the cursors sent here (JReader::ReportTo), are
// kept in the order they come; its files are written ahead, into their temporary
// files (AheadFiles); the error that ended it is kept too. In its turn, HandOver
// prints and logs what it kept and gives its files their names, so that the console,
// the log and the files are as the pass converted in its turn would have left them. A
// pass that ran out of memory, or whose files are not whole (one could not be created
// ahead, a write or a close failed), cannot be kept so: it is to be converted again in
// its turn (`redo`), and what it kept is dropped.
class KeptPass final : public ReportSink, public Console::ReportTaker {
 public:
  // For a pass of the run whose console is `console` and whose files go to `folder`.
  KeptPass(const Console& console, const DesignFolder& folder);
  KeptPass(const KeptPass&) = delete;
  KeptPass& operator=(const KeptPass&) = delete;

  // Converts the pass, as convert(folder, console) with the folder whose files are
  // written ahead and the console kept here. What it throws is kept for its turn.
  template <typename Convert>
  void Run(Convert&& convert) {
    try {
      convert(static_cast<const DesignFolder&>(folder_), console_);
      console_.Flush();
    } catch (...) {
      Fail(std::current_exception());
      try {
        console_.Flush();
      } catch (const std::bad_alloc&) {
        Fail(std::current_exception());
      }
    }
  }

  // The pass is to be converted again in its turn.
  bool redo() const { return lost_ || !files_.whole(); }

  // The pass's turn: what it printed goes to `console`, what it logged to `errorLog`
  // (to the console's taker on a quiet run), in the order it came; its files take
  // their names, and the error that ended it is thrown.
  void HandOver(Console& console, OutputFile* errorLog, OutputFailures* failures);

  // A report of the reader, printed and logged as the document would.
  void Report(std::string_view message, std::string_view lineReport) override;
  // On a quiet run (--quiet), the reports that are not printed (the art map's), kept
  // for the log in their place among the reader's.
  void Take(std::string_view report) override;

 private:
  // A line of the error log, and the console text that came before it.
  struct Piece {
    std::string printed;
    std::string logged;
  };

  void Keep(std::string_view logged);
  // The error that ends the pass; running out of memory loses it all.
  void Fail(std::exception_ptr error);

  AheadFiles files_;
  DesignFolder folder_;
  std::string printed_;  // the pass's console text not yet kept in a piece
  Console console_{&printed_};
  std::vector<Piece> pieces_;
  std::exception_ptr error_;
  bool lost_ = false;
};

}  // namespace zanthor
