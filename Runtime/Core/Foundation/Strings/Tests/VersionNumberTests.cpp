#include "Runtime/Core/Foundation/Strings/VersionNumber.h"
#include <gtest/gtest.h>

TEST(VersionNumber, StringsGiveTheirPackedNumbers)
{
    struct Row { const char* text; uint32_t expected; };
    const Row rows[] = {
        {"5.2.2p3", 0x0522A003u},
        {"5.2.2", 0x05228000u},
        {"5.2.2f1", 0x05228001u},
        {"5.2.2r1", 0x05228001u},
        {"5", 0x05008000u},
        {"5.", 0x05008000u},
        {"5.2.", 0x05208000u},
        {"", 0u},
        {"5.2.2b12", 0x05226012u},
        {"5.2.2a7", 0x05224007u},
        {"5.2.2d4", 0x05222004u},
        {"5.2.2P3", 0x0522A003u},
        {"5.2.2c3", 0x05220003u},
        {"17.3.1f123", 0x17318123u},
        {"5.2.2f1234", 0x05228123u},   // a fourth build digit is ignored
        {"5x12", 0x05000012u},        // a letter where a '.' belongs is the release type
        {"19", 0x01000000u},          // a 9 is no second major digit: it is read as an unknown type letter
    };
    for (const Row& row : rows)
        EXPECT_EQ(VersionStringToNumber(row.text), row.expected) << '"' << row.text << '"';
}

TEST(VersionNumber, ReleaseOrdersBetweenBetasAndPatches)
{
    const uint32_t beta = VersionStringToNumber("5.2.2b12");
    const uint32_t release = VersionStringToNumber("5.2.2f1");
    const uint32_t patch = VersionStringToNumber("5.2.2p3");
    EXPECT_LT(beta, release);
    EXPECT_LT(release, patch);
    // Majors from 8 up set the top bit: the order must hold as unsigned numbers.
    EXPECT_LT(VersionStringToNumber("7.4.1f1"), VersionStringToNumber("80.1.1f1"));
}
