/*
 * Pins down the contract of the sorted GUID containers: a set and a map that append freely and
 * sort later, and a vector that stays sorted on insertion. Sorting also drops duplicates, and the
 * content hash and the difference depend on the sorted keys alone. The set tracks two separate
 * states, unsorted and hash stale, which the tests follow through appends, removals and hash
 * requests. Differences are read as what the first container must gain and lose to match the
 * second.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Foundation/Hashes/SpookyHash.h"
#include "Runtime/GI/SortedGuidSet.h"

namespace
{
Hash128 Key(uint64_t high, uint64_t low = 0) { return Hash128(high, low); }

// Sorts the caller's set in place, hence the non-const reference. Checks of IsUnsorted that follow
// a call see the sorted state.
std::vector<Hash128> KeysOf(SortedGuidSet& set)
{
    set.Sort();
    return std::vector<Hash128>(set.begin(), set.end());
}
} // namespace

TEST(SortedGuidSet, SortsLazilyByBothWordsAndKeepsOneOfEqualKeys)
{
    SortedGuidSet set(kMemTempAlloc);
    EXPECT_FALSE(set.IsUnsorted());
    // The first word decides, unsigned; the second breaks ties.
    for (const Hash128& key : {Key(5, 1), Key(~0ull, 0), Key(5, 0), Key(1, 9), Key(5, 1)})
        set.Append(key);
    EXPECT_TRUE(set.IsUnsorted());
    // Key(5, 1) went in twice and still counts twice here; duplicates disappear only in the sort,
    // which leaves four keys.
    EXPECT_EQ(set.size(), 5u);
    const size_t capacity = set.capacity();
    EXPECT_EQ(KeysOf(set), (std::vector<Hash128>{Key(1, 9), Key(5, 0), Key(5, 1), Key(~0ull, 0)}));
    EXPECT_FALSE(set.IsUnsorted());
    // Dropping the duplicate shortens the set but does not give memory back.
    EXPECT_EQ(set.capacity(), capacity);

    // Removal puts the last element in the hole: unsorted again until the next sort.
    set.Remove(Key(1, 9));
    // Key(~0ull, 0) was last and now sits in front of Key(5, 0), so the order is broken.
    EXPECT_TRUE(set.IsUnsorted());
    EXPECT_EQ(KeysOf(set), (std::vector<Hash128>{Key(5, 0), Key(5, 1), Key(~0ull, 0)}));
    // An absent key leaves the set sorted and its hash as it was.
    set.GetContentHash();
    set.Remove(Key(7));
    EXPECT_FALSE(set.IsUnsorted());
    EXPECT_FALSE(set.IsHashStale());
    EXPECT_NE(set.Find(Key(5, 1)), nullptr);
    EXPECT_EQ(set.Find(Key(5, 2)), nullptr);
}

TEST(SortedGuidSet, TheContentHashChainsSpookyHashOverTheSortedKeys)
{
    SortedGuidSet set(kMemTempAlloc);
    EXPECT_EQ(set.GetContentHash(), Hash128());
    set.Append(Key(9, 9));
    set.Append(Key(2, 3));
    // The two seeds are input and output at once: the result for one key seeds the next. The order
    // of keys therefore matters, and the loop takes Key(2, 3) first although it was appended
    // second.
    uint64_t seed0 = 0, seed1 = 0;
    for (const Hash128& key : {Key(2, 3), Key(9, 9)})
        SpookyHash::Hash128(&key, sizeof(key), &seed0, &seed1);
    // No Sort was called, so the hash request has to sort the keys itself.
    EXPECT_EQ(set.GetContentHash(), Hash128(seed0, seed1));
    EXPECT_FALSE(set.IsHashStale());

    // Every key removed: the empty set's hash again.
    set.Remove(Key(9, 9));
    set.Remove(Key(2, 3));
    // Removal only marks the hash as stale; the next request computes it anew.
    EXPECT_TRUE(set.IsHashStale());
    EXPECT_EQ(set.GetContentHash(), Hash128());
}

TEST(SortedGuidSet, DifferencesListWhatToAddAndRemove)
{
    struct Case
    {
        const char* what;
        // added holds the keys in want but not in have, removed the reverse. Both must be written
        // in ascending order, because the results are compared index by index: want {7, 6} gives
        // added {6, 7}.
        std::vector<uint64_t> have, want, added, removed;
    };
    const Case cases[] = {
        {"equal sets in other orders", {3, 1, 2}, {2, 3, 1}, {}, {}},
        {"both sides change", {1, 2, 4}, {2, 3, 5}, {3, 5}, {1, 4}},
        {"from nothing", {}, {7, 6}, {6, 7}, {}},
        {"to nothing", {8, 9}, {}, {}, {8, 9}},
        {"duplicates in want", {1}, {1, 2, 2}, {2}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SortedGuidSet have(kMemTempAlloc), want(kMemTempAlloc);
        for (uint64_t k : c.have)
            have.Append(Key(k));
        for (uint64_t k : c.want)
            want.Append(Key(k));
        SortedGuidDifference<Hash128, Hash128> out(kMemTempAlloc);
        // The result counts both lists. For {1, 2, 4} against {2, 3, 5} it is 4: add 3 and 5,
        // remove 1 and 4.
        const int changes = SortedGuidDifferenceOf(have, want, out);
        EXPECT_EQ(changes, int(c.added.size() + c.removed.size()));
        // The sizes are asserted before the loops index out; a mismatch ends the whole test, so
        // later cases do not run.
        ASSERT_EQ(out.added.size(), c.added.size());
        ASSERT_EQ(out.removed.size(), c.removed.size());
        for (size_t i = 0; i < c.added.size(); ++i)
            EXPECT_EQ(out.added[i], Key(c.added[i]));
        for (size_t i = 0; i < c.removed.size(); ++i)
            EXPECT_EQ(out.removed[i], Key(c.removed[i]));
        EXPECT_EQ(SortedGuidEqual(have, want), changes == 0);
    }

    // Equal hashes answer at once: the output is not touched.
    SortedGuidSet a(kMemTempAlloc), b(kMemTempAlloc);
    a.Append(Key(1));
    b.Append(Key(1));
    SortedGuidDifference<Hash128, Hash128> out(kMemTempAlloc);
    // The marker key survives the call. A caller that reuses an output must go by the returned 0,
    // not by what the lists hold.
    out.added.push_back(Key(42));
    EXPECT_EQ(SortedGuidDifferenceOf(a, b, out), 0);
    EXPECT_EQ(out.added.size(), 1u);
}

TEST(SortedGuidMap, ValuesAreInvisibleToHashAndDifference)
{
    SortedGuidMap<Hash128> systems(kMemTempAlloc);
    systems.Append({Key(1), Key(100, 1)});
    systems.Append({Key(2), Key(200, 2)});
    SortedGuidSet wanted(kMemTempAlloc);
    wanted.Append(Key(2));
    wanted.Append(Key(3));
    // A map against a set: added keys, removed whole entries.
    SortedGuidDifference<Hash128, SortedGuidMapEntry<Hash128>> out(kMemTempAlloc);
    EXPECT_EQ(SortedGuidDifferenceOf(systems, wanted, out), 2);
    ASSERT_EQ(out.added.size(), 1u);
    EXPECT_EQ(out.added[0], Key(3));
    ASSERT_EQ(out.removed.size(), 1u);
    EXPECT_EQ(out.removed[0].value, Key(100, 1));

    // Two maps with 8-byte values: a changed value under the same key is no difference.
    SortedGuidMap<int64_t> lights(kMemTempAlloc), scene(kMemTempAlloc);
    lights.Append({Key(5), 10});
    scene.Append({Key(5), 11});
    EXPECT_EQ(lights.GetContentHash(), scene.GetContentHash());
    SortedGuidDifference<SortedGuidMapEntry<int64_t>, SortedGuidMapEntry<int64_t>> none(kMemTempAlloc);
    EXPECT_EQ(SortedGuidDifferenceOf(lights, scene, none), 0);
    scene.Append({Key(6), 12});
    // Only Key(5) is shared. Key(6) is new in scene and arrives with its value 12, while the
    // differing values under Key(5) still count for nothing.
    EXPECT_EQ(SortedGuidDifferenceOf(lights, scene, none), 1);
    ASSERT_EQ(none.added.size(), 1u);
    EXPECT_EQ(none.added[0].value, 12);
}

TEST(SortedGuidVector, InsertsUniqueKeysInOrder)
{
    SortedGuidVector queue;
    // The pair is the key's index and whether it was inserted. An index holds only until the next
    // insertion: Key(5) starts at 0 and is found at 1 once Key(2) stands before it.
    EXPECT_EQ(queue.InsertUnique(Key(5)), std::make_pair(size_t(0), true));
    EXPECT_EQ(queue.InsertUnique(Key(2)), std::make_pair(size_t(0), true));
    EXPECT_EQ(queue.InsertUnique(Key(9)), std::make_pair(size_t(2), true));
    EXPECT_EQ(queue.InsertUnique(Key(5)), std::make_pair(size_t(1), false));
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0], Key(2));
    EXPECT_EQ(queue[2], Key(9));
}
