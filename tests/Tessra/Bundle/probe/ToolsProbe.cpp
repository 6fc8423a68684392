// Prints the tools folder of the running program, then the file each argument (a system
// tool path) resolves to, one a line.
#include "Platform/ToolPaths.h"

#include <iostream>

int main(int argc, char** argv)
{
    const tessra::ToolPaths paths;
    std::cout << paths.toolsFolder().string() << "\n";
    for (int index = 1; index < argc; ++index)
        std::cout << paths.resolve(argv[index]).string() << "\n";
    return 0;
}
