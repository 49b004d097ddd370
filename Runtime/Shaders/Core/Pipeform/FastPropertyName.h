#pragma once
#include <cstdint>

// The ID of an interned shader property name. -1 is "not initialised"; the top two bits tell the
// kind: 00 an ordinary name numbered in order of first registration, 01 a built-in vector, 10 a
// built-in matrix, 11 a built-in texture (the low 30 bits index the device's built-in tables).
struct FastPropertyName
{
    int32_t index = -1;

    bool IsValid() const { return index != -1; }
    bool IsBuiltin() const { return index != -1 && (static_cast<uint32_t>(index) & 0xC0000000u) != 0; }
    bool operator==(const FastPropertyName& other) const { return index == other.index; }

    // Sets *variable to the name's ID, registering the name when new. Before the registry starts
    // the pair is queued (the caller sets the variable to -1 first) and answered at start, in
    // request order.
    static void Init(int32_t* variable, const char* name);
    static int32_t Init(const char* name);
    // "<noninit>" for -1, for ordinary IDs never handed out and for IDs no table covers.
    static const char* GetName(int32_t id);
    // The low 28 bits of the CRC-32 of the name's bytes.
    static uint32_t NameHash(const char* name);
    // The ID of the last name, in name order, whose NameHash is hash; -1 when none (or no registry).
    static int32_t FindByNameHash(uint32_t hash);

    static void InitRegistry();
    static void CleanupRegistry();
    static bool RegistryExists();
    // At most this many names are requested before start; later requests are refused (their
    // variable stays as the caller left it) so the queue never overflows.
    static constexpr int kMaxPendingRequests = 500;
};

// The native side of the scripts' property-name calls: -1 for a null (managed) string, else the
// UTF-8 name's shader property ID.
int32_t PropertyNameToID(const char* utf8NameOrNull);
