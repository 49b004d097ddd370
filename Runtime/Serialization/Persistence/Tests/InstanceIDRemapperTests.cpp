/*
 * Checks the two-way mapping between pairs of stream and local ID and 32-bit instance IDs. New
 * pairs take the highest ID so far plus two and are stored in a map, while one preallocated stream
 * has its IDs computed as first + 2 x local ID. Both ways share the highest ID, which neither
 * removing a pair nor clearing the range lowers, so later pairs don't take an old ID. Each test
 * builds its own remapper, so the expected numbers depend only on the order of calls inside that
 * test.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <set>
#include "Runtime/Serialization/Persistence/PersistentManager/InstanceIDRemapper.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
TEST(InstanceIDRemapper, NewPairsGetEvenIDsTwoApart)
{
    InstanceIDRemapper remapper;
    EXPECT_EQ(remapper.FileLocalIDToInstanceID({0, 1}), 2);
    EXPECT_EQ(remapper.FileLocalIDToInstanceID({0, 7}), 4);
    EXPECT_EQ(remapper.FileLocalIDToInstanceID({3, 1}), 6);
    EXPECT_EQ(remapper.FileLocalIDToInstanceID({0, 1}), 2);
    EXPECT_EQ(remapper.FileLocalIDToInstanceID({-1, 1}), 0);
    StreamLocalID pair;
    ASSERT_TRUE(remapper.InstanceIDToFileLocalID(6, pair));
    EXPECT_EQ(pair, (StreamLocalID{3, 1}));
    // ID 8 was not handed out. The failed lookup also overwrites its output, so the pair left from
    // the lookup of 6 becomes {-1, 0}.
    EXPECT_FALSE(remapper.InstanceIDToFileLocalID(8, pair));
    EXPECT_EQ(pair, (StreamLocalID{-1, 0}));
}

TEST(InstanceIDRemapper, ARemovedPairGetsANewHigherID)
{
    InstanceIDRemapper remapper;
    const int32_t first = remapper.FileLocalIDToInstanceID({1, 5});
    remapper.FileLocalIDToInstanceID({1, 6});
    remapper.Remove(first);
    remapper.Remove(12345); // unknown IDs are ignored
    StreamLocalID pair;
    EXPECT_FALSE(remapper.InstanceIDToFileLocalID(first, pair));
    // The IDs so far were 2 and 4. Removing 2 does not free it for reuse, so the same pair now
    // gets 4 + 2 = 6.
    EXPECT_EQ(remapper.FileLocalIDToInstanceID({1, 5}), 6);
    EXPECT_EQ(remapper.GetMappedCount(), 2u);
}

TEST(InstanceIDRemapper, APreallocatedRangeComputesIDsWithoutMapEntries)
{
    InstanceIDRemapper remapper;
    remapper.RaiseHighestInstanceID(10000);
    // The range starts two above the highest ID and includes local ID 8 itself, so it ends at
    // 10002 + 2 x 8 = 10018.
    ASSERT_TRUE(remapper.PreallocateRange(3, 8));
    EXPECT_EQ(remapper.GetPreallocatedFirst(), 10002);
    EXPECT_EQ(remapper.GetPreallocatedLast(), 10018);
    EXPECT_EQ(remapper.GetHighestInstanceID(), 10018);
    EXPECT_EQ(remapper.FileLocalIDToInstanceID({3, 5}), 10012);
    StreamLocalID pair;
    // An odd ID resolves like the even one below it: (10013 - 10002) / 2 is 5 in integer division.
    ASSERT_TRUE(remapper.InstanceIDToFileLocalID(10013, pair));
    EXPECT_EQ(pair, (StreamLocalID{3, 5}));
    EXPECT_EQ(remapper.GetMappedCount(), 0u);
    // Other streams still get IDs above the range.
    EXPECT_EQ(remapper.FileLocalIDToInstanceID({4, 5}), 10020);

    remapper.ClearPreallocatedRange();
    EXPECT_FALSE(remapper.InstanceIDToFileLocalID(10012, pair));
    EXPECT_EQ(remapper.GetHighestInstanceID(), 10020);
}

TEST(InstanceIDRemapper, ARangeBeyondThirtyTwoBitIDsIsRefused)
{
    InstanceIDRemapper remapper;
    EXPECT_FALSE(remapper.PreallocateRange(1, int64_t(1) << 40));
    EXPECT_FALSE(remapper.PreallocateRange(1, -1));
    EXPECT_EQ(remapper.GetPreallocatedStream(), -1);
    EXPECT_EQ(remapper.GetHighestInstanceID(), 0);
}

TEST(InstanceIDRemapper, LocalIDsOutsideThePreallocatedRangeGetMappedIDs)
{
    // Computing first + 2 x local ID for these would overflow, wrap into 32 bits onto another
    // object's ID, or give the pending table's reserved keys (-1, -2) and run-time IDs.
    InstanceIDRemapper remapper;
    remapper.RaiseHighestInstanceID(10000);
    ASSERT_TRUE(remapper.PreallocateRange(3, 8));
    // With 10002 as the first ID, the formula would turn -1 into 10000, -5001 into 0, -5002 into
    // -2, and 2^31 into 10002 + 2^32, which wraps to 10002, the ID of local ID 0. Local ID 9 is
    // one past the end.
    const int64_t outside[] = {-1, -5001, -5002, -5006, 9, int64_t(1) << 31, (int64_t(1) << 31) + 1, INT64_MIN, INT64_MAX};
    std::set<int32_t> seen;
    for (int64_t localID : outside)
    {
        const int32_t id = remapper.FileLocalIDToInstanceID({3, localID});
        EXPECT_GT(id, 10018) << "local ID " << localID << " lies above the range and every ID before it";
        EXPECT_EQ(id % 2, 0) << localID;
        EXPECT_TRUE(seen.insert(id).second) << "local ID " << localID << " shares ID " << id;
        EXPECT_EQ(remapper.FileLocalIDToInstanceID({3, localID}), id) << localID;
        StreamLocalID pair;
        ASSERT_TRUE(remapper.InstanceIDToFileLocalID(id, pair)) << localID;
        EXPECT_EQ(pair, (StreamLocalID{3, localID}));
        EXPECT_FALSE(remapper.IsPreallocatedInstanceID(id)) << localID;
    }
    EXPECT_EQ(remapper.GetMappedCount(), seen.size());
    // The range itself is still computed.
    EXPECT_EQ(remapper.FileLocalIDToInstanceID({3, 0}), 10002);
    EXPECT_EQ(remapper.FileLocalIDToInstanceID({3, 8}), 10018);
    EXPECT_TRUE(remapper.IsPreallocatedInstanceID(10018));
    EXPECT_FALSE(remapper.IsPreallocatedInstanceID(10000));
}

TEST(InstanceIDRemapper, NoIDIsHandedOutPastTheLargestThirtyTwoBitID)
{
    InstanceIDRemapper remapper;
    // This leaves room for exactly one step of two, to INT32_MAX - 1. The step after that would
    // exceed the 32-bit range.
    remapper.RaiseHighestInstanceID(INT32_MAX - 3);
    const int32_t last = remapper.FileLocalIDToInstanceID({1, 1});
    EXPECT_EQ(last, INT32_MAX - 1);
    LogCapture log;
    EXPECT_EQ(remapper.FileLocalIDToInstanceID({1, 2}), 0) << "refused instead of wrapping to negative IDs";
    EXPECT_EQ(log.Count("No instance ID is left for object 2 of stream 1."), 1) << log.Console();
    EXPECT_EQ(remapper.FileLocalIDToInstanceID({1, 1}), last);
    EXPECT_EQ(remapper.GetHighestInstanceID(), INT32_MAX - 1);
}
} // namespace
