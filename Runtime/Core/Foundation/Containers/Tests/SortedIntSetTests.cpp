#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Foundation/Containers/SortedIntSet.h"

TEST(SortedIntSet, InsertKeepsAscendingOrderAndReportsPositions)
{
    struct Row
    {
        int32_t value;
        size_t expectedPosition;
        bool expectedInserted;
    };
    const Row rows[] = {
        {5, 0, true}, {1, 0, true}, {9, 2, true}, {5, 1, false}, // present: its position and false
        {-3, 0, true}, {7, 3, true}, {9, 4, false}, {-3, 0, false},
    };
    SortedIntSet set;
    for (const Row& row : rows)
    {
        const std::pair<size_t, bool> result = set.Insert(row.value);
        EXPECT_EQ(row.expectedPosition, result.first) << row.value;
        EXPECT_EQ(row.expectedInserted, result.second) << row.value;
    }
    EXPECT_EQ((std::vector<int32_t>{-3, 1, 5, 7, 9}), std::vector<int32_t>(set.begin(), set.end()));
}

TEST(SortedIntSet, FindContainsAndErase)
{
    SortedIntSet set;
    for (int32_t value : {4, 2, 8})
        set.Insert(value);
    EXPECT_EQ(1, set.Find(4));
    EXPECT_EQ(-1, set.Find(3));
    EXPECT_TRUE(set.Contains(8));
    EXPECT_TRUE(set.Erase(2));
    EXPECT_FALSE(set.Erase(2));
    EXPECT_EQ(0, set.Find(4));
    EXPECT_EQ(2u, set.size());
}
