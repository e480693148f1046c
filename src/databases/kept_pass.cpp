// Keeps what a pass converted ahead of its turn prints and logs, and hands it over in its turn.
#include "databases/kept_pass.h"

#include <utility>

namespace zanthor {

namespace {

bool IsOutOfMemory(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

KeptPass::KeptPass(const Console& console, const DesignFolder& folder) : folder_(folder) {
  folder_.failures = nullptr;  // a file not whole ahead is converted again, not reported
  folder_.ahead = &files_;
  files_.HoldOldFilesIn(folder.oldFiles);
  if (console.quiet()) console_.SendReportsTo(this);
}

void KeptPass::HandOver(Console& console, OutputFile* errorLog, OutputFailures* failures) {
  files_.BeginTurn();
  for (Piece& piece : pieces_) {
    console.Write(piece.printed);
    if (console.quiet()) {
      console.Report({piece.logged});  // its taker logs it, as every report of a quiet run
    } else if (errorLog != nullptr && errorLog->IsOpen()) {
      errorLog->Write(piece.logged);
    }
  }
  console.Write(printed_);
  files_.TakeNames(failures);
  if (error_) std::rethrow_exception(error_);
}

void KeptPass::Report(std::string_view message, std::string_view lineReport) {
  if (!console_.quiet()) {
    console_.Write(message);
    console_.Put('\n');
    console_.Write(lineReport);
  }
  std::string logged(message);
  logged += '\n';
  logged.append(lineReport);
  Keep(logged);
}

void KeptPass::Take(std::string_view report) { Keep(report); }

void KeptPass::Keep(std::string_view logged) {
  if (lost_) return;
  console_.Flush();
  pieces_.push_back(Piece{std::move(printed_), std::string(logged)});
  printed_.clear();
}

void KeptPass::Fail(std::exception_ptr error) {
  if (lost_) return;
  if (IsOutOfMemory(error)) {
    // Also after the error that ended the pass: what it printed may not all be kept.
    lost_ = true;
    error_ = nullptr;
    std::vector<Piece>().swap(pieces_);
    std::string().swap(printed_);
    return;
  }
  if (!error_) error_ = std::move(error);
}

}  // namespace zanthor
