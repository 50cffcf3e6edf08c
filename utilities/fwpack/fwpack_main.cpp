// fwpack's entry point: the command line to the commands of fwpack_commands.h.
#include "fwpack/fwpack_commands.h"

#include <iostream>

int main(int argc, char** argv) {
    return RunFwpack(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
