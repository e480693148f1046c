// Runs a whole conversion on any bytes as the export, with the sample's art map.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "driver/run.h"
#include "platform/console.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    auto path =
        std::filesystem::temp_directory_path() / ("zanthor-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    zanthor::OutputFile art;
    art.Create((path / "QELTArtMap.txt").string(), zanthor::OutputFile::Mode::kRaw);
    art.Write("\"Stone - slot 1\" \"w.png\" \"d.png\" \"o.png\"\n\"cave\" \"cave.png\"\n");
    return path.string() + "/";
  }();
  zanthor::OutputFile input;
  input.Create(folder + "design.json", zanthor::OutputFile::Mode::kRaw);
  input.Write(std::string_view(reinterpret_cast<const char*>(data), size));
  input.Close();
  std::string out;
  zanthor::Console console(&out);
  zanthor::RunConverter({folder + "design.json"}, console);
  return 0;
}
