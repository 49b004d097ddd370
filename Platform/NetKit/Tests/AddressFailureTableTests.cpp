#include <gtest/gtest.h>
#include <algorithm>
#include <list>
#include <map>
#include <random>
#include "Platform/NetKit/AddressFailureTable.h"

using namespace RakNet;

// Adds, counts and removals at random against a plain map and list: every address stays found
// after the removals around it (which move others in the index), none that went is found, and the
// oldest is the one counted longest ago. Addresses from a small range collide in the index often.
TEST(NetKitAddressFailureTable, FindsEveryAddressAndTheOldestThroughAddsCountsAndRemovals)
{
    for (uint32_t capacity : {1u, 7u, 1000u})
    {
        SCOPED_TRACE(testing::Message() << "capacity " << capacity);
        AddressFailureTable table(capacity);
        std::map<uint32_t, uint32_t> counts;
        std::list<uint32_t> order; // oldest first
        std::mt19937 random(capacity);
        std::uniform_int_distribution<uint32_t> pick(0, 3 * capacity);
        for (int step = 0; step < 30000; ++step)
        {
            const uint32_t address = 0x7F000000u + pick(random);
            AddressFailureTable::Entry* entry = table.Find(address);
            ASSERT_EQ(entry != nullptr, counts.count(address) == 1) << "step " << step;
            if (random() % 3 == 0)
            {
                table.Remove(address);
                counts.erase(address);
                order.remove(address);
            }
            else
            {
                if (entry == nullptr)
                    entry = table.Add(address);
                if (entry == nullptr)
                {
                    ASSERT_EQ(counts.size(), capacity) << "refused only when full";
                    continue;
                }
                ++entry->count;
                table.MarkCounted(*entry);
                ++counts[address];
                order.remove(address);
                order.push_back(address);
            }
            ASSERT_EQ(table.Size(), counts.size());
            ASSERT_EQ(table.Oldest() != nullptr ? table.Oldest()->address : 0u, order.empty() ? 0u : order.front());
        }
        for (const auto& [address, count] : counts)
        {
            ASSERT_NE(table.Find(address), nullptr);
            EXPECT_EQ(table.Find(address)->count, count);
        }
    }
}
