// Runs a program in a folder with its standard streams in files, within a time limit.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zanthor::testing {

// Runs `program` in `folder` with `args`, each one word of its command line, its
// standard input read from the file `input` and its standard output and error
// written to the files `out` and `err`. Returns its exit status, or -1 when it could
// not be started, did not exit normally, or was still running after `timeoutSeconds`
// (0: no limit), when it is stopped.
int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& folder, const std::filesystem::path& input,
               const std::filesystem::path& out, const std::filesystem::path& err,
               unsigned timeoutSeconds = 0);

}  // namespace zanthor::testing
