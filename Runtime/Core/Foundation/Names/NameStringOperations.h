#pragma once
#include "Runtime/Core/Foundation/Containers/LabelledString.h"

// A copy in which only the ASCII capitals A-Z become lower case; bytes above 127 are unchanged.
LabelledString ToLower(const LabelledString& text);

// Equal lengths and equal bytes, compared as C strings over that length: bytes after an embedded
// NUL are not compared.
bool StringsEqual(const LabelledString& a, const LabelledString& b);
bool StringsDiffer(const LabelledString& a, const LabelledString& b);
