// The program's entry point: without arguments the application window,
// with them the command-line tool.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
  if (argc <= 1) return tavlin::RunApplication(argc, argv);
  std::vector<std::string_view> args(argv + 1, argv + argc);
  return tavlin::RunCommandLine(args, std::cout, std::cerr);
}
