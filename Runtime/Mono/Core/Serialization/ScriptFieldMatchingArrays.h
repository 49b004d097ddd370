#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommand.h"
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingRead.h"

// The temporary native vector a stored array is matched into before the managed array is rebuilt
// from it: plain values in a dynamic_array, anything with its own storage (strings) in a standard
// vector; both on the calling thread's temporary memory. The reads below take either.
template<class T>
using MatchingTempVector = std::conditional_t<std::is_trivially_copyable_v<T>, dynamic_array<T>,
                                            std::vector<T, StlAllocator<T, kMemTempAlloc>>>;

// Opens the stored node of a script field: under its current name, else under the first of its
// former names that the data holds.
inline int32_t BeginStoredScriptField(MatchingRead& transfer, const ScriptFieldInfo& info, const char* typeName,
                                      ConversionFunction* conversion, uint32_t flags)
{
    int32_t result = transfer.BeginField(info.fieldName, typeName, conversion, flags);
    if (result != kMatchingFieldNotStored || info.formerNames == nullptr)
        return result;
    for (const char* const* former = info.formerNames; *former != nullptr && result == kMatchingFieldNotStored; ++former)
        result = transfer.BeginField(*former, typeName, conversion, flags);
    return result;
}

template<class T>
MatchingTempVector<T> MakeMatchingTempVector()
{
    if constexpr (std::is_trivially_copyable_v<T>)
        return dynamic_array<T>(kMemTempAlloc);
    else
        return MatchingTempVector<T>();
}

template<class T>
void ResizeStoredElements(dynamic_array<T>& elements, int32_t count)
{
    elements.resize_initialized(static_cast<uint64_t>(count));
}

template<class T, class Allocator>
void ResizeStoredElements(std::vector<T, Allocator>& elements, int32_t count)
{
    elements.resize(static_cast<size_t>(count));
}

// Reads the open "vector" node's "Array" into elements. BeginArrayField has already refused a
// stored count that the remaining data cannot hold, so nothing is allocated for it. When the
// first "data" has a fixed size and no alignment, every element is read at its computed position;
// otherwise each element is looked up on its own: absent ones are skipped, ones stored with
// another basic type are converted (only plain values have conversions). readElement(element)
// reads one element inside its open "data" node.
template<class Vector, class ReadElement>
void ReadStoredArrayElements(MatchingRead& transfer, Vector& elements, const char* elementType, uint32_t elementFlags,
                             ReadElement&& readElement)
{
    using T = typename Vector::value_type;
    int32_t count = static_cast<int32_t>(elements.size());
    if (transfer.BeginArrayField("Array", "Array", count) == kMatchingFieldNotStored)
        return;
    ResizeStoredElements(elements, count);
    if (count > 0)
    {
        const int32_t first = transfer.BeginField("data", elementType, nullptr, elementFlags);
        if (first == kMatchingFieldReadFixedSize)
        {
            const int64_t base = transfer.GetFieldPosition();
            const int64_t elementSize = transfer.GetFieldNode().GetNode()->byteSize;
            for (int32_t i = 0; i < count; ++i)
            {
                transfer.MoveFieldToElement(base, i, elementSize);
                readElement(elements[static_cast<size_t>(i)]);
            }
            transfer.EndField();
        }
        else if (first != kMatchingFieldNotStored)
        {
            transfer.EndField();
            transfer.RestartArrayElements();
            for (int32_t i = 0; i < count; ++i)
            {
                ConversionFunction conversion = nullptr;
                const int32_t result = transfer.BeginField("data", elementType, &conversion, elementFlags);
                if (result == kMatchingFieldNotStored)
                    continue;
                if (result > 0)
                    readElement(elements[static_cast<size_t>(i)]);
                else if constexpr (std::is_trivially_copyable_v<T>)
                {
                    if (conversion != nullptr)
                        conversion(&elements[static_cast<size_t>(i)], transfer);
                }
                transfer.EndField();
            }
        }
    }
    transfer.EndArrayField();
}

// The whole array field: the "vector" node of the field name (its type name not compared), its
// elements read as above. True when the field was stored and read (the did-read flag); the
// managed array is rebuilt only then.
template<class Vector, class ReadElement>
bool ReadStoredArrayField(MatchingRead& transfer, const ScriptFieldInfo& info, Vector& elements, const char* elementType,
                          uint32_t elementFlags, ReadElement&& readElement)
{
    if (BeginStoredScriptField(transfer, info, "vector", nullptr, kMatchingIgnoreTypeName) == kMatchingFieldNotStored)
        return false;
    ReadStoredArrayElements(transfer, elements, elementType, elementFlags, readElement);
    transfer.EndField();
    return transfer.DidReadLastField();
}
