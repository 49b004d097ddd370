// The seeds of the assembly file target: the engine's scripting API and the test scripts, whole.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

// Writes each assembly into the folder given as the only argument. Exits with 2 on wrong usage and
// 1 on an unreadable assembly.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string assemblies[] = {GetEngineAssemblyPathForTests(), GetTestScriptAssemblyPath()};
    int written = 0;
    for (const std::string& path : assemblies)
    {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that does not open also yields no bytes, so this covers both missing and empty
        // assemblies.
        if (bytes.empty())
        {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
        // The counter names the seeds assembly0 and assembly1.
        std::ofstream out(std::string(argv[1]) + "/assembly" + std::to_string(written++), std::ios::binary);
        out << bytes;
    }
    return 0;
}
