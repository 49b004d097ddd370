#pragma once
#include <string>
#include <string_view>
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"

// The engine string: a standard string whose heap storage comes from the memory manager under
// label String, 16-byte aligned. Short strings live inside the object and allocate nothing.
using LabelledString = std::basic_string<char, std::char_traits<char>, StlAllocator<char, kMemString, 16>>;

// For formatting inside one function: storage from the calling thread's temporary allocator, so a
// TempString must be released on the thread that made it, and should not outlive its scope.
using TempString = std::basic_string<char, std::char_traits<char>, StlAllocator<char, kMemTempAlloc, 16>>;

// The standard string uses another allocator: copies between the two go through the characters
// (LabelledString(std::string_view(text)) the other way).
inline std::string ToStdString(const LabelledString& text) { return std::string(text.data(), text.size()); }
inline std::string ToStdString(const TempString& text) { return std::string(text.data(), text.size()); }
