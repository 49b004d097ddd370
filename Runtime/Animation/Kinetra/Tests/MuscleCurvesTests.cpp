/*
 * Checks the global muscle curve tables: the names by slot, the list of name hashes sorted for
 * lookup, and the search from hash to slot. InitializeMuscleCurveNames fills the tables and
 * ClearMuscleCurveNames empties them, so the tests that read them build them first and do not
 * depend on running in a given order.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>
#include "Runtime/Animation/Kinetra/MuscleCurves.h"
#include "Runtime/Core/Foundation/Utilities/CRC32.h"

using namespace kinetra;

namespace
{
uint32_t Hash(const char* name) { return CRC32End(CRC32Update(CRC32Begin(), name, std::strlen(name))); }
} // namespace

TEST(MuscleCurves, NamesFollowTheSlotOrder)
{
    InitializeMuscleCurveNames();
    const struct
    {
        // The cases sit mostly at the edges of blocks. A transform takes seven slots, T.x to Q.w,
        // so the left foot runs from 14 to 20 and the right foot starts at 21.
        int32_t slot;
        const char* name;
    } cases[] = {
        {0, "MotionT.x"},
        {6, "MotionQ.w"},
        {7, "RootT.x"},
        {13, "RootQ.w"},
        {14, "LeftFootT.x"},
        {20, "LeftFootQ.w"},
        {21, "RightFootT.x"},
        {41, "RightHandQ.w"},
        {42, "Spine Front-Back"},
        {93, "Right Hand In-Out"},
        {94, "LeftHand.Thumb.1 Stretched"},
        {99, "LeftHand.Index.Spread"},
        {113, "LeftHand.Little.3 Stretched"},
        {114, "RightHand.Thumb.1 Stretched"},
        {133, "RightHand.Little.3 Stretched"},
        {134, "SpineTDOF.x"},
        {140, "NeckTDOF.x"},
        {154, "RightShoulderTDOF.z"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(MuscleCurveNames[c.slot], c.name) << "slot " << c.slot;
}

TEST(MuscleCurves, HashTableIsSortedAndCoversEverySlotOnce)
{
    InitializeMuscleCurveNames();
    std::set<uint32_t> slots;
    for (int32_t i = 0; i < kMuscleCurveCount; ++i)
    {
        const MuscleCurveHash& entry = MuscleCurveHashes[i];
        if (i > 0)
        {
            // Strictly less, so two names can't share a hash, which a lookup could not tell apart.
            EXPECT_LT(MuscleCurveHashes[i - 1].hash, entry.hash) << "entry " << i;
        }
        // Fatal, since the slot indexes the name array next.
        ASSERT_LT(entry.slot, uint32_t(kMuscleCurveCount));
        EXPECT_EQ(entry.hash, Hash(MuscleCurveNames[entry.slot]));
        slots.insert(entry.slot);
    }
    EXPECT_EQ(slots.size(), size_t(kMuscleCurveCount));
    // Two words, the slot low and the hash high, as the table is stored.
    uint64_t word;
    // The slot is the low half only on a little-endian machine.
    std::memcpy(&word, &MuscleCurveHashes[0], sizeof word);
    EXPECT_EQ(uint32_t(word >> 32), MuscleCurveHashes[0].hash);

    EXPECT_EQ(FindMuscleCurveSlot(Hash("LeftFootT.x")), 14);
    EXPECT_EQ(FindMuscleCurveSlot(Hash("RightShoulderTDOF.z")), 154);
    EXPECT_EQ(FindMuscleCurveSlot(Hash("NotACurve")), -1);
}

TEST(MuscleCurves, ClearingEmptiesTheNamesUntilTheyAreBuiltAgain)
{
    ClearMuscleCurveNames();
    EXPECT_STREQ(MuscleCurveNames[14], "");
    EXPECT_EQ(FindMuscleCurveSlot(Hash("LeftFootT.x")), -1);
    // Leaves the shared tables filled again for whatever runs next.
    InitializeMuscleCurveNames();
    EXPECT_STREQ(MuscleCurveNames[14], "LeftFootT.x");
}
