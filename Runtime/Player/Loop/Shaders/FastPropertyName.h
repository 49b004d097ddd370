#pragma once
#include <cstdint>

// A shader property name by number: every distinct name gets the next free ID on first sight and
// keeps it for the process. The least form, until the shaders library brings the built-in vector
// and matrix names with their flagged IDs. Main thread only.
struct FastPropertyName
{
    int32_t index = -1;

    // The name's ID (copied and kept on first sight).
    void Init(const char* name);
    // The name of an ID, null for an ID no name has.
    static const char* GetName(int32_t index);
};

// The native side of the scripts' property-name calls: -1 for a null (managed) string, else the
// UTF-8 name's ID.
int32_t PropertyNameToID(const char* utf8NameOrNull);
