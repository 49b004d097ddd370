#pragma once
#include <cstdint>

// The native side of the scripts' property-name calls: -1 for a null (managed) string, else the
// UTF-8 name's shader property ID.
int32_t PropertyNameToID(const char* utf8NameOrNull);
