#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A managed assembly file is checked before the runtime sees it: the runtime trusts the layout of
// what it opens and stops the process on many damaged files. The check walks the PE container,
// the CLI header, the metadata root with its stream headers, every row of the metadata tables and
// every method body (AssemblyMethodBodyCheck.h), each against the file's size and the heaps and
// tables it points into.
// Empty when the layout holds; otherwise what is wrong, as text. The names of the assemblies it
// needs are added to the references when given.
std::string CheckAssemblyFileLayout(const uint8_t* data, size_t size, std::vector<std::string>* references = nullptr);

// The first file found wrong, with what is wrong; both empty when all hold.
struct AssemblyFileProblem
{
    std::string path;
    std::string problem;
};
// Checks the assembly at the path and, since the runtime loads what an assembly needs from the
// assembly's own folder without asking, every assembly it needs (directly or not) that lies in
// that folder. The open check runs on each file whose layout holds.
AssemblyFileProblem CheckAssemblyFileWithReferences(const std::string& path, const std::function<std::string(const std::string&)>& openCheck);
