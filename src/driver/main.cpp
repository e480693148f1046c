#include <string>
#include <vector>

#include "driver/run.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  zanthor::Console console;
  return zanthor::RunConverter(args, console);
}
