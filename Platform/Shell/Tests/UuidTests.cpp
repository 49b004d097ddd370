#include <gtest/gtest.h>
#include <cstring>
#include "Platform/Shell/Uuid.h"

namespace
{
TEST(Uuid, EachCallGivesANewValue)
{
    uint8_t first[16] = {};
    uint8_t second[16] = {};
    plat::GenerateUuid(first);
    plat::GenerateUuid(second);
    EXPECT_NE(std::memcmp(first, second, 16), 0);
    const uint8_t zero[16] = {};
    EXPECT_NE(std::memcmp(first, zero, 16), 0);
}
}
