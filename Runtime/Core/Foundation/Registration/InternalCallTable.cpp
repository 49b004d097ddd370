#include "Runtime/Core/Foundation/Registration/InternalCallTable.h"
#include "Runtime/Core/Foundation/Strings/StringUtilities.h"
#include <cstring>
#include <map>
#include <vector>
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"

namespace
{
struct InternalCall
{
    const char* name;
    const void* function;
};


std::vector<InternalCall, StlAllocator<InternalCall, kMemScriptManager>>& Calls()
{
    static std::vector<InternalCall, StlAllocator<InternalCall, kMemScriptManager>> calls;
    return calls;
}

std::map<const char*, size_t, CStringLess, StlAllocator<std::pair<const char* const, size_t>, kMemScriptManager>>& CallIndex()
{
    static std::map<const char*, size_t, CStringLess, StlAllocator<std::pair<const char* const, size_t>, kMemScriptManager>> index;
    return index;
}
} // namespace

void RegisterInternalCall(const char* name, const void* function)
{
    // A name registered again takes the newer function, as the managed runtime's table would.
    auto found = CallIndex().find(name);
    if (found != CallIndex().end())
    {
        Calls()[found->second].function = function;
        return;
    }
    CallIndex().emplace(name, Calls().size());
    Calls().push_back(InternalCall{name, function});
}

const void* FindInternalCall(const char* name)
{
    auto found = CallIndex().find(name);
    return found == CallIndex().end() ? nullptr : Calls()[found->second].function;
}

size_t GetInternalCallCount()
{
    return Calls().size();
}

const char* GetInternalCallName(size_t index)
{
    return index < Calls().size() ? Calls()[index].name : nullptr;
}

const void* GetInternalCallFunction(size_t index)
{
    return index < Calls().size() ? Calls()[index].function : nullptr;
}

void ClearInternalCalls()
{
    Calls().clear();
    CallIndex().clear();
}
