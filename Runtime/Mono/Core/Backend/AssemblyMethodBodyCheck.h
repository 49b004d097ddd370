#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The method bodies of an assembly, checked before the runtime compiles them: the runtime resolves
// the tokens inside a body (calls, fields, types, strings) only when it compiles the method, and
// stops the process on one that names a row its table does not have.
struct MethodBodyContext
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    // The file offset of an RVA range lying whole inside one section's raw data; false otherwise.
    std::function<bool(uint32_t rva, uint32_t size, uint64_t& offset)> mapRange;
    // The row count of every metadata table (0x00 … 0x2C).
    const uint32_t* rows = nullptr;
    // The user-string heap ("#US"): where it lies and its size (0: the assembly has none).
    uint64_t userStringsOffset = 0;
    uint64_t userStringsSize = 0;
};

// The body at the RVA: its header (tiny or fat) and code inside one section, its local-variable
// signature and every instruction's operand (each token naming a row of a table the instruction
// may name, each string inside the user-string heap), and its exception clauses. Empty when the
// body holds; otherwise what is wrong.
std::string CheckMethodBody(const MethodBodyContext& context, uint32_t rva);
