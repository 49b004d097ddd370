/*
 * Checks the shared table of known value names: threads racing on the first call must get one
 * table, and each row's ID must be the CRC-32 of its name. The checksum is worked out here from
 * the text, apart from the table, so a wrong stored ID can't confirm itself.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Animation/Kinetra/KnownValueNames.h"
#include "Runtime/Core/Foundation/Utilities/CRC32.h"

using namespace kinetra;

namespace
{
uint32_t Crc(const char* text) { return CRC32End(CRC32Update(CRC32Begin(), text, std::strlen(text))); }
} // namespace

// First in the file, so its threads race on the very first use.
TEST(KnownValueNames, ConcurrentFirstCallsShareOneTable)
{
    std::vector<const KnownValueName*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes its own element of a vector that no longer grows, so the writes need no
    // lock.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = GetKnownValueNames(); });
    // Joining makes the threads' writes visible to the loop that reads them.
    for (std::thread& thread : threads)
        thread.join();
    for (const KnownValueName* table : seen)
    {
        EXPECT_EQ(table, GetKnownValueNames());
        EXPECT_EQ(table[kGravityWeightKnownValue].id, Crc("GravityWeight"));
    }
}

TEST(KnownValueNames, RowsCarryTheirNameAndItsCrc)
{
    const KnownValueName* table = GetKnownValueNames();
    struct Row { uint32_t index; const char* name; };
    for (const Row& row : {Row{0, "T"}, Row{12, "Result"}, Row{43, "GravityWeight"}, Row{67, "LeftFoot.WeightT"},
                           Row{98, "QuaternionW"}, Row{102, "DynamicCurve"}})
    {
        EXPECT_STREQ(table[row.index].name, row.name) << row.index;
        EXPECT_EQ(table[row.index].id, Crc(row.name)) << row.index;
    }
    EXPECT_EQ(GetKnownValueNameID(kGravityWeightKnownValue), Crc("GravityWeight"));
    // The IEEE CRC-32 as zlib computes it, so IDs written by other tools match.
    EXPECT_EQ(Crc("123456789"), 0xCBF43926u);

    std::set<std::string> names;
    for (uint32_t i = 0; i < kKnownValueNameCount; ++i)
    {
        // Fatal, because Crc would hand a null name to strlen.
        ASSERT_NE(table[i].name, nullptr) << i;
        EXPECT_EQ(table[i].id, Crc(table[i].name)) << i;
        names.insert(table[i].name);
    }
    // The set drops repeats, so a duplicate name makes it smaller than the table.
    EXPECT_EQ(names.size(), kKnownValueNameCount) << "a name appears twice";
}
