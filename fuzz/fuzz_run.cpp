// Runs a whole conversion on any bytes as the export, beside the sample design's art
// map, in a scratch folder of its own that is removed when the fuzzer exits.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "driver/run.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace {

class ScratchFolder {
 public:
  ScratchFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("zanthor-fuzz-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
    std::filesystem::copy_file(ZANTHOR_SOURCE_DIR "/examples/QELTArtMap.txt",
                               path_ / "QELTArtMap.txt",
                               std::filesystem::copy_options::overwrite_existing);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string ExportPath() const { return (path_ / "design.json").string(); }

 private:
  std::filesystem::path path_;
};

// The fuzzer runs the converter millions of times: its error boxes and their detail
// lines would drown the fuzzer's own output.
class Quiet final : public zanthor::ErrorBoxSink {
 public:
  void Take(std::string_view) override {}
  bool KeepsDetails() const override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder folder;
  static Quiet quiet;
  static const bool quieted = (zanthor::SetErrorBoxSink(&quiet), true);
  (void)quieted;
  const std::string exportPath = folder.ExportPath();
  zanthor::OutputFile input;
  input.Create(exportPath, zanthor::OutputFile::Mode::kRaw);
  input.Write(std::string_view(reinterpret_cast<const char*>(data), size));
  input.Close();
  std::string out;
  zanthor::Console console(&out);
  zanthor::RunConverter({exportPath}, console);
  return 0;
}
