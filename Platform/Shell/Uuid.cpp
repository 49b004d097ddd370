/*
 * Fills the caller's 16-byte buffer with a UUID generated by libuuid.
 */
#include "Platform/Shell/Uuid.h"
#include <uuid/uuid.h>

namespace plat
{
void GenerateUuid(uint8_t out[16])
{
    uuid_t uuid;
    uuid_generate(uuid);
    for (int index = 0; index < 16; ++index)
        out[index] = uuid[index];
}
}
