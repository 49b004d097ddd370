// Any bytes as the head of an HTTP response, cut into lines where a server's newlines fall (as the
// transport hands them over): every line is taken or refused with an error, never read past, and
// a complete head always has a final status and a length that is none or an exact count.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Platform/Shell/HttpResponseHead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    plat::HttpResponseHead head;
    size_t start = 0;
    while (start < size)
    {
        size_t end = start;
        while (end < size && data[end] != '\n')
            ++end;
        if (end < size)
            ++end;
        // An exact copy of the line: a read past its end lands outside the allocation.
        const std::vector<char> line(data + start, data + end);
        start = end;
        if (!head.AddLine(line.data(), line.size()))
        {
            if (head.GetError().empty())
                __builtin_trap();
            break;
        }
    }
    if (head.IsComplete() && (head.GetStatusCode() < 200 || head.GetExpectedLength() < -1 ||
                              head.GetExpectedLength() > (int64_t(1) << 53)))
        __builtin_trap();
    return 0;
}
