#pragma once
#include <cstring>
#include "Runtime/Core/Foundation/Strings/StringUtilities.h"
#include <set>
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"

// The process-wide registry of former field names: (class or record type name, current field
// name) to the names the field had in older data. The type-tolerant read consults it when a
// field is not stored under its current name. Names are kept as pointers, so they must be string
// constants. Written during start-up by the class initialisers (each class registers its own former
// names), read without a lock afterwards.

using FormerFieldNames = std::set<const char*, CStringLess, StlAllocator<const char*, kMemSerialization>>;

void RegisterFieldRename(const char* className, const char* oldName, const char* newName);

// The former names of (className, fieldName); null when there are none. Valid until the
// registry changes.
const FormerFieldNames* FindFormerFieldNames(const char* className, const char* fieldName);
