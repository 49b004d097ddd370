#include <gtest/gtest.h>
#include "Runtime/Serialization/Persistence/PersistentManager/InstanceIDRemapper.h"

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
    EXPECT_EQ(remapper.FileLocalIDToInstanceID({1, 5}), 6);
    EXPECT_EQ(remapper.GetMappedCount(), 2u);
}

TEST(InstanceIDRemapper, APreallocatedRangeComputesIDsWithoutMapEntries)
{
    InstanceIDRemapper remapper;
    remapper.RaiseHighestInstanceID(10000);
    ASSERT_TRUE(remapper.PreallocateRange(3, 8));
    EXPECT_EQ(remapper.GetPreallocatedFirst(), 10002);
    EXPECT_EQ(remapper.GetPreallocatedLast(), 10018);
    EXPECT_EQ(remapper.GetHighestInstanceID(), 10018);
    EXPECT_EQ(remapper.FileLocalIDToInstanceID({3, 5}), 10012);
    StreamLocalID pair;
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
} // namespace
