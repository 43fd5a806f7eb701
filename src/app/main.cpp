// The program's entry point: the command-line tool.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  return tavlin::RunCommandLine(args, std::cout, std::cerr);
}
