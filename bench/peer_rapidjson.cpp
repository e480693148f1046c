// The benchmark's reference: the least work a general JSON tool does with an export, a
// full parse and a pretty write. Reads the whole file, parses it in place with RapidJSON
// and writes it with 3-blank indentation to "peer_out.json" beside the input.
//
//   peer_rapidjson <folder>/design.json
//
// It is measured beside the converter by bench/run.sh and is never part of the converter.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "rapidjson/document.h"
#include "rapidjson/error/en.h"
#include "rapidjson/filewritestream.h"
#include "rapidjson/prettywriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <export file>\n", argv[0]);
    return 2;
  }
  const std::string input = argv[1];
  std::FILE* in = std::fopen(input.c_str(), "rb");
  if (in == nullptr) {
    std::fprintf(stderr, "cannot open %s: %s\n", input.c_str(), std::strerror(errno));
    return 1;
  }
  std::fseek(in, 0, SEEK_END);
  long length = std::ftell(in);
  std::fseek(in, 0, SEEK_SET);
  if (length < 0) {
    std::fprintf(stderr, "cannot size %s\n", input.c_str());
    return 1;
  }
  size_t size = static_cast<size_t>(length);
  std::unique_ptr<char[]> text(new char[size + 1]);
  size_t got = std::fread(text.get(), 1, size, in);
  std::fclose(in);
  if (got != size) {
    std::fprintf(stderr, "cannot read %s\n", input.c_str());
    return 1;
  }
  text[size] = '\0';

  rapidjson::Document document;
  document.ParseInsitu(text.get());
  if (document.HasParseError()) {
    std::fprintf(stderr, "%s: %s at byte %zu\n", input.c_str(),
                 rapidjson::GetParseError_En(document.GetParseError()), document.GetErrorOffset());
    return 1;
  }

  size_t slash = input.find_last_of('/');
  std::string output =
      (slash == std::string::npos ? std::string() : input.substr(0, slash + 1)) + "peer_out.json";
  std::FILE* out = std::fopen(output.c_str(), "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "cannot create %s: %s\n", output.c_str(), std::strerror(errno));
    return 1;
  }
  constexpr size_t kBufferSize = 1 << 16;
  std::unique_ptr<char[]> buffer(new char[kBufferSize]);
  rapidjson::FileWriteStream stream(out, buffer.get(), kBufferSize);
  rapidjson::PrettyWriter<rapidjson::FileWriteStream> writer(stream);
  writer.SetIndent(' ', 3);
  document.Accept(writer);
  stream.Flush();
  if (std::fclose(out) != 0) {
    std::fprintf(stderr, "cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
