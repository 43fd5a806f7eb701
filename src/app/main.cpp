// The program's entry point: without arguments or with file names the
// application window, with a command word or an option the command-line
// tool.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (tavlin::OpensWindow(args)) return tavlin::RunApplication(argc, argv, {args.begin(), args.end()});
  return tavlin::RunCommandLine(args, std::cout, std::cerr);
}
