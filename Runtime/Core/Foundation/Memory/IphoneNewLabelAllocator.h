#pragma once
#include "Runtime/Core/Foundation/Memory/OrlenDefaultAllocator.h"

// The heap behind the global operator new and delete (label NewDelete). It keeps no statistics,
// but it does keep its own block header and ownership record: the C library is never asked about
// a pointer this allocator did not hand out, so a foreign pointer is simply "not mine".
class IphoneNewLabelAllocator : public OrlenDefaultAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name = "IOS new_delete",
                                     LowLevelAllocator& lowLevel = LowLevelAllocator::System())
        : OrlenDefaultAllocator(name, lowLevel, false)
    {
    }
};
