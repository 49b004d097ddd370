/*
 * Reads a single stored scalar of one basic type into a field of another and checks the converted
 * value. Each read builds a one-field type tree, pairs it with raw bytes and goes through
 * ReadProbe, whose starting value shows up again when no conversion applies. Integer cases are
 * rows of a table and pass through ReadAsInteger, which widens results to int64_t so that one
 * comparison serves all the target types. The conversion table is shared by the tests and filled
 * once by the fixture, so the test that empties it has to fill it again before it ends.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <gtest/gtest.h>
#include "Runtime/Testing/Transfer/MatchingReadTestUtilities.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class MatchingReadConversion : public ::testing::Test
{
protected:
    // Runs once for the suite, not before each test, so a change to the tables made in one test is
    // still there in the next.
    static void SetUpTestSuite() { RegisterMatchingReadTables(); }
};

// Reads the probe as the requested type and widens the result for comparison.
int64_t ReadAsInteger(const std::string& requested, const TypeTree& tree, const std::vector<uint8_t>& bytes,
                      uint32_t options)
{
    // Values above the int64_t maximum come out negative here: int -7 read as UInt64 is
    // 0xFFFFFFFFFFFFFFF9 and is compared as -7.
    if (requested == "UInt64")
        return static_cast<int64_t>(ReadProbe<uint64_t>(tree, bytes, 0, options));
    if (requested == "SInt64")
        return ReadProbe<int64_t>(tree, bytes, 0, options);
    if (requested == "int")
        return ReadProbe<int32_t>(tree, bytes, 0, options);
    if (requested == "unsigned int")
        return ReadProbe<uint32_t>(tree, bytes, 0, options);
    if (requested == "UInt16")
        return ReadProbe<uint16_t>(tree, bytes, 0, options);
    if (requested == "SInt16")
        return ReadProbe<int16_t>(tree, bytes, 0, options);
    if (requested == "UInt8")
        return ReadProbe<uint8_t>(tree, bytes, 0, options);
    if (requested == "SInt8")
        return ReadProbe<int8_t>(tree, bytes, 0, options);
    if (requested == "bool")
        return ReadProbe<bool>(tree, bytes, false, options) ? 1 : 0;
    // The failure is needed because the 0 returned below would satisfy a row that expects 0.
    ADD_FAILURE() << "no reader for " << requested;
    return 0;
}

struct IntegerConversionRow
{
    // Must name a type as wide as storedBytes, because the tree's byte size is taken from the
    // number of bytes in the row.
    const char* storedType;
    std::vector<uint8_t> storedBytes;
    const char* requestedType;
    // The result after widening from the requested type: the same bits 0xFFFF are 65535 for UInt16
    // but -1 for SInt16.
    int64_t expected;
    uint32_t options;
};

TEST_F(MatchingReadConversion, TableHoldsExactlyTheSeventyFiveBasicConversions)
{
    // Eight stored integer types times nine requested ones make 72, and the three floating-point
    // pairs below bring it to 75. The total therefore rules out further pairs, while the lookups
    // show that the expected ones exist. Pairs of equal type count too, and SInt64 occurs only as
    // a requested type.
    EXPECT_EQ(GetBasicTypeConversionCount(), 75u);
    const char* const integers[] = {"UInt64", "SInt64", "int", "unsigned int", "UInt16", "SInt16", "UInt8", "SInt8", "bool"};
    const char* const storedIntegers[] = {"UInt64", "int", "unsigned int", "UInt16", "SInt16", "UInt8", "SInt8", "bool"};
    for (const char* stored : storedIntegers)
    {
        for (const char* requested : integers)
            EXPECT_NE(FindBasicTypeConversion(stored, requested), nullptr) << stored << " -> " << requested;
        EXPECT_EQ(FindBasicTypeConversion(stored, "double"), nullptr) << stored;
    }
    EXPECT_NE(FindBasicTypeConversion("int", "float"), nullptr);
    EXPECT_NE(FindBasicTypeConversion("float", "double"), nullptr);
    EXPECT_NE(FindBasicTypeConversion("double", "float"), nullptr);
    EXPECT_EQ(FindBasicTypeConversion("unsigned int", "float"), nullptr);
    EXPECT_EQ(FindBasicTypeConversion("SInt64", "int"), nullptr);
    EXPECT_EQ(FindBasicTypeConversion("float", "int"), nullptr);
    // Names are compared as strings, not by address.
    const std::string storedName = "UInt8";
    EXPECT_NE(FindBasicTypeConversion(storedName.c_str(), std::string("bool").c_str()), nullptr);
}

TEST_F(MatchingReadConversion, IntegersExtendByTheStoredSignAndKeepLowBytes)
{
    // A value is first extended by its stored type and then cut to the requested width: SInt8 0xFF
    // is -1 and gives 65535 as UInt16, while UInt8 0xFF gives 255 as SInt64. Conversion to bool
    // tests the whole value and not the low byte, so int 256 is true although UInt64 0x100 read as
    // UInt8 is 0.
    const std::vector<IntegerConversionRow> rows = {
        {"SInt8", {0xFF}, "UInt16", 65535, 0},
        {"SInt8", {0xFF}, "bool", 1, 0},
        {"SInt8", {0xFF}, "SInt64", -1, 0},
        {"SInt8", {0x80}, "int", -128, 0},
        {"UInt8", {0xFF}, "SInt64", 255, 0},
        {"UInt8", {0xFF}, "SInt8", -1, 0},
        {"UInt8", {0x00}, "bool", 0, 0},
        {"SInt16", BytesOf<int16_t>(-2), "unsigned int", 4294967294LL, 0},
        {"SInt16", BytesOf<int16_t>(-2), "UInt8", 0xFE, 0},
        {"UInt16", BytesOf<uint16_t>(0x8001), "int", 0x8001, 0},
        {"UInt16", BytesOf<uint16_t>(0x8001), "SInt16", -32767, 0},
        {"int", BytesOf<int32_t>(-7), "UInt64", -7, 0},
        {"int", BytesOf<int32_t>(-7), "SInt64", -7, 0},
        {"int", BytesOf<int32_t>(0x12345678), "UInt16", 0x5678, 0},
        {"int", BytesOf<int32_t>(256), "bool", 1, 0},
        {"unsigned int", BytesOf<uint32_t>(0xFFFFFFFFu), "SInt64", 4294967295LL, 0},
        {"unsigned int", BytesOf<uint32_t>(0xFFFFFFFFu), "int", -1, 0},
        {"UInt64", BytesOf<uint64_t>(0x100000002ULL), "int", 2, 0},
        {"UInt64", BytesOf<uint64_t>(0x100ULL), "UInt8", 0, 0},
        {"UInt64", BytesOf<uint64_t>(0x100ULL), "bool", 1, 0},
        {"UInt64", BytesOf<uint64_t>(0xFFFFFFFFFFFFFFFFULL), "SInt64", -1, 0},
        {"bool", {0x01}, "int", 1, 0},
        {"bool", {0x07}, "UInt16", 1, 0},
        // Byte-swapped data: the value is taken in the stored order, then converted.
        {"UInt16", {0x01, 0x02}, "UInt8", 0x02, kTransferSwapByteOrder},
        {"int", {0xFF, 0xFF, 0xFF, 0xF9}, "SInt64", -7, kTransferSwapByteOrder},
        {"UInt64", {0, 0, 0, 0, 0, 0, 0x01, 0x02}, "unsigned int", 0x0102, kTransferSwapByteOrder},
    };
    for (const IntegerConversionRow& row : rows)
    {
        const TypeTree tree = MakeSingleFieldTree(row.storedType, static_cast<int32_t>(row.storedBytes.size()));
        EXPECT_EQ(ReadAsInteger(row.requestedType, tree, row.storedBytes, row.options), row.expected)
            << row.storedType << " -> " << row.requestedType;
    }
}

TEST_F(MatchingReadConversion, IntToFloatAndBetweenFloatAndDouble)
{
    EXPECT_EQ(ReadProbe<float>(MakeSingleFieldTree("int", 4), BytesOf<int32_t>(-7), 0.0f), -7.0f);
    // The expected value is the widened float, since 1.1f is not the same number as the double
    // 1.1.
    EXPECT_EQ(ReadProbe<double>(MakeSingleFieldTree("float", 4), BytesOf<float>(1.1f), 0.0), static_cast<double>(1.1f));
    EXPECT_EQ(ReadProbe<float>(MakeSingleFieldTree("double", 8), BytesOf<double>(0.1), 0.0f), 0.1f);
    // 1e300 is far beyond the largest float, about 3.4e38, so it becomes infinity and keeps its
    // sign.
    EXPECT_EQ(ReadProbe<float>(MakeSingleFieldTree("double", 8), BytesOf<double>(1e300), 0.0f),
              std::numeric_limits<float>::infinity());
    EXPECT_EQ(ReadProbe<float>(MakeSingleFieldTree("double", 8), BytesOf<double>(-1e300), 0.0f),
              -std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(ReadProbe<float>(MakeSingleFieldTree("double", 8),
                                            BytesOf<double>(std::numeric_limits<double>::quiet_NaN()), 0.0f)));
    std::vector<uint8_t> swapped = BytesOf<int32_t>(-7);
    std::reverse(swapped.begin(), swapped.end());
    EXPECT_EQ(ReadProbe<float>(MakeSingleFieldTree("int", 4), swapped, 0.0f, kTransferSwapByteOrder), -7.0f);
}

TEST_F(MatchingReadConversion, PairsWithoutAnEntryLeaveTheFieldUnchanged)
{
    LogCapture log;
    // The starting value 42 differs from 3, 4 and 5, so a conversion that took place anyway would
    // be noticed.
    EXPECT_EQ(ReadProbe<int32_t>(MakeSingleFieldTree("float", 4), BytesOf<float>(3.5f), 42), 42);
    EXPECT_EQ(ReadProbe<int32_t>(MakeSingleFieldTree("SInt64", 8), BytesOf<int64_t>(5), 42), 42);
    EXPECT_EQ(ReadProbe<double>(MakeSingleFieldTree("int", 4), BytesOf<int32_t>(5), 2.5), 2.5);
    EXPECT_EQ(ReadProbe<float>(MakeSingleFieldTree("unsigned int", 4), BytesOf<uint32_t>(5), 2.5f), 2.5f);
    EXPECT_EQ(ReadProbe<char>(MakeSingleFieldTree("UInt8", 1), {0x41}, 'z'), 'z');
    // A pair without an entry is not treated as an error, so nothing is logged.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(MatchingReadConversion, EqualTypesReadNativelyAndSwapped)
{
    EXPECT_EQ(ReadProbe<int64_t>(MakeSingleFieldTree("SInt64", 8), BytesOf<int64_t>(-5), 0), -5);
    EXPECT_EQ(ReadProbe<int64_t>(MakeSingleFieldTree("SInt64", 8), {1, 2, 3, 4, 5, 6, 7, 8}, 0, kTransferSwapByteOrder),
              0x0102030405060708LL);
    EXPECT_EQ(ReadProbe<float>(MakeSingleFieldTree("float", 4), BytesOf<float>(2.25f), 0.0f), 2.25f);
    // A stored bool byte other than 0 or 1 reads as true, never as an invalid bool.
    EXPECT_TRUE(ReadProbe<bool>(MakeSingleFieldTree("bool", 1), {0x05}, false));
}

TEST_F(MatchingReadConversion, ClearEmptiesTheTableAndRegisterRefillsIt)
{
    ClearBasicTypeConversions();
    EXPECT_EQ(GetBasicTypeConversionCount(), 0u);
    // With the table empty, int to float has no entry and the probe keeps 9.0 where it would
    // otherwise read -7.
    EXPECT_EQ(ReadProbe<float>(MakeSingleFieldTree("int", 4), BytesOf<int32_t>(-7), 9.0f), 9.0f);
    RegisterBasicTypeConversions();
    // The second call shows that registering again adds no duplicates: the count stays at 75 and
    // does not become 150.
    RegisterBasicTypeConversions();
    EXPECT_EQ(GetBasicTypeConversionCount(), 75u);
}
} // namespace
