// Any bytes as a managed assembly file through the layout check the loader runs before the
// runtime sees a file: every input is passed or refused, never read past, the names of what it
// needs read inside its string heap.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Mono/Core/Backend/AssemblyFileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact copy: a read one byte past the input lands outside the allocation.
    const std::vector<uint8_t> bytes(data, data + size);
    std::vector<std::string> references;
    CheckAssemblyFileLayout(bytes.data(), bytes.size(), &references);
    return 0;
}
