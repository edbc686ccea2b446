#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/mecab_reading.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tsuzurion::RunCli(args, std::cin, std::cout, std::cerr,
                           [] { return tsuzurion::MakeMeCabFactory(); });
}
