#pragma once
#include <cstdint>
#include "Runtime/Serialization/Transfer/CacheReader.h"
#include "Runtime/Serialization/Transfer/TypeTree.h"

class Object;

// Reads an object whose stored layout (storedRoot) differs from its running one, from the bytes
// [position, position + size) of reader, through the object's matching-read slot. Returns the
// final cursor position, which the caller compares with the stored size.
uint64_t ReadObjectWithMatchingRead(Object& object, const TypeTreeIterator& storedRoot, CacheReaderBase& reader,
                                    uint64_t position, uint64_t size, uint32_t options);
