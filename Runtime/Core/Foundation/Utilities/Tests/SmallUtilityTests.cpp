/*
 * Covers a handful of unrelated small utilities: GUID generation and text, split file timestamps,
 * yes/no preferences, the copy buffer, download time estimates and tick conversion. Most checks
 * compare pure results with fixed values. The preference tests instead route reads and writes
 * through an in-memory store that the fixture installs and removes, and the clock tests accept a
 * range because real time passes while they run.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include "Platform/Shell/MonotonicClock.h"
#include "Runtime/Core/Foundation/Utilities/BoolPreferences.h"
#include "Runtime/Core/Foundation/Utilities/EstimateTimeRemaining.h"
#include "Runtime/Core/Foundation/Utilities/FileTimestamp.h"
#include "Runtime/Core/Foundation/Utilities/GUID.h"
#include "Runtime/Core/Foundation/Utilities/SystemCopyBuffer.h"
#include "Runtime/Core/Foundation/Utilities/TicksToNanoseconds.h"

TEST(GUID, GeneratedGUIDsDiffer)
{
    uint8_t first[16];
    uint8_t second[16];
    GenerateGUID(first);
    GenerateGUID(second);
    EXPECT_NE(0, std::memcmp(first, second, 16));
    // Two different results could still include a block that was left unfilled, so the first is
    // also compared with all zeros.
    const uint8_t zero[16] = {};
    EXPECT_NE(0, std::memcmp(first, zero, 16));
}

TEST(GUID, TextPutsEachWordLeastSignificantDigitFirst)
{
    // Each word yields eight hex digits, lowest first and zero-padded: 0x12345678 becomes
    // "87654321" and 0x0000000A becomes "a0000000".
    const uint32_t words[4] = {0x12345678u, 0x00000000u, 0xFFFFFFFFu, 0x0000000Au};
    EXPECT_EQ("87654321" "00000000" "ffffffff" "a0000000", GUIDToString(words));
}

TEST(FileTimestamp, ConstructionZeroesAndSecondsSplitIntoHighAndLow)
{
    const FileTimestamp empty;
    EXPECT_EQ(0u, empty.secondsHigh);
    EXPECT_EQ(0u, empty.reserved);
    EXPECT_EQ(0u, empty.secondsLow);

    struct Row
    {
        int64_t seconds;
        uint16_t high;
        uint32_t low;
    };
    // The seconds are cut into 16 high and 32 low bits: 0x123456789ABC gives 0x1234 and
    // 0x56789ABC. 1700000000 fits into 32 bits, so its high part is 0.
    const Row rows[] = {
        {0x0000123456789ABCll, 0x1234, 0x56789ABCu},
        {1700000000ll, 0, 1700000000u},
        {0x7FFF00000001ll, 0x7FFF, 1u},
    };
    for (const Row& row : rows)
    {
        const FileTimestamp stamp = FileTimestampFromSeconds(row.seconds);
        EXPECT_EQ(row.high, stamp.secondsHigh) << row.seconds;
        EXPECT_EQ(0u, stamp.reserved);
        EXPECT_EQ(row.low, stamp.secondsLow) << row.seconds;
    }
}

namespace
{
// Keeps preferences in a public map, so a test can seed stored text directly and inspect exactly
// what was written.
class FakePreferenceStore final : public IStringPreferenceStore
{
public:
    std::string GetString(const std::string& key, const std::string& defaultValue) override
    {
        // Uses find rather than indexing, since indexing would insert an empty entry for a missing
        // key.
        auto found = values.find(key);
        return found == values.end() ? defaultValue : found->second;
    }
    bool SetString(const std::string& key, const std::string& value) override
    {
        values[key] = value;
        return true;
    }
    std::map<std::string, std::string> values;
};

class BoolPreferenceTest : public testing::Test
{
protected:
    void SetUp() override { SetIStringPreferenceStore(&m_Store); }
    // The installed pointer refers to a fixture member, so it is withdrawn before that member is
    // destroyed.
    void TearDown() override { SetIStringPreferenceStore(nullptr); }
    FakePreferenceStore m_Store;
};
}

TEST_F(BoolPreferenceTest, YesAndNoAreReadAndAnythingElseGivesTheDefault)
{
    m_Store.values = {{"on", "yes"}, {"off", "no"}, {"upper", "YES"}, {"number", "1"}, {"empty", ""}};
    struct Row
    {
        const char* key;
        bool defaultValue;
        bool expected;
    };
    // "upper" is read with both defaults: getting the default back each time shows that "YES" is
    // not recognised, where a single row could pass by chance.
    const Row rows[] = {
        {"on", false, true}, {"off", true, false}, {"upper", false, false}, {"upper", true, true},
        {"number", false, false}, {"empty", true, true}, {"missing", true, true}, {"missing", false, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, GetBoolPreference(row.key, row.defaultValue)) << row.key << " " << row.defaultValue;
}

TEST_F(BoolPreferenceTest, SetStoresYesOrNo)
{
    EXPECT_TRUE(SetBoolPreference("flag", true));
    EXPECT_EQ("yes", m_Store.values["flag"]);
    EXPECT_TRUE(SetBoolPreference("flag", false));
    EXPECT_EQ("no", m_Store.values["flag"]);
    // The default is the opposite of the stored value, so false can only come from the store.
    EXPECT_FALSE(GetBoolPreference("flag", true));
}

TEST(SystemCopyBuffer, HoldsTheLastTextSet)
{
    SetSystemCopyBuffer("first");
    EXPECT_EQ("first", GetSystemCopyBuffer());
    const std::string longText(300, 'c');
    SetSystemCopyBuffer(longText);
    EXPECT_EQ(longText, GetSystemCopyBuffer());
    // An empty text replaces the previous one like any other, which also leaves the process-wide
    // buffer as it was at start.
    SetSystemCopyBuffer("");
    EXPECT_EQ("", GetSystemCopyBuffer());
}

TEST(EstimateTimeRemaining, DividesWhatIsLeftByTheAverageRate)
{
    const double infinity = std::numeric_limits<double>::infinity();
    struct Row
    {
        int32_t received;
        int32_t total;
        double startTime;
        double now;
        double expected;
    };
    // The estimate is the bytes left, never below 0, divided by received bytes per elapsed second.
    // In the first row 50 bytes in 10 s leave 50 bytes at 5 per second, thus 10 s.
    const Row rows[] = {
        {50, 100, 0.0, 10.0, 10.0},   // 5 bytes/s, 50 left
        {100, 100, 2.0, 4.0, 0.0},    // done
        {150, 100, 0.0, 1.0, 0.0},    // more than announced: nothing left
        {100, 0, 0.0, 1.0, 0.0},      // no length announced
        {10, 20, 5.0, 5.05, 0.1},     // elapsed below 0.1 s counts as 0.1 s: 100 bytes/s
        {10, 20, 5.0, 4.0, 0.1},      // a clock behind the start as well
        {0, 100, 0.0, 3.0, infinity}, // before the first byte
    };
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(row.expected, EstimateTimeRemainingAt(row.received, row.total, row.startTime, row.now))
            << row.received << "/" << row.total;
    // With nothing received and no length, 0 left is divided by a rate of 0, giving NaN. It needs
    // its own check because NaN compares unequal even to itself.
    EXPECT_TRUE(std::isnan(EstimateTimeRemainingAt(0, 0, 0.0, 1.0)));
}

TEST(EstimateTimeRemaining, TakesTheCurrentTimeFromTheStartUpClock)
{
    // With half received, the time remaining equals the time elapsed. Starting 10 s in the past
    // gives about 10, plus whatever passes before the second clock reading.
    const double startTime = plat::GetTimeSinceStartup() - 10.0;
    const double remaining = EstimateTimeRemaining(50, 100, startTime);
    EXPECT_GE(remaining, 10.0);
    EXPECT_LT(remaining, 11.0);
}

TEST(TicksToNanoseconds, ConvertsMonotonicTickDifferences)
{
    const plat::MonotonicTimeBase base = plat::GetMonotonicTimeBase();
    // Stops here on a zero denominator, because the expected values below divide by it.
    ASSERT_NE(0u, base.denominator);
    const uint64_t ticks = 123456789ull;
    EXPECT_EQ(ticks * base.numerator / base.denominator, TicksToNanoseconds(ticks));
    // A product past 64 bits still converts.
    const uint64_t large = 0xFFFFFFFFFFFFull * 1000ull;
    // The expected value is computed in 128 bits as well, so the test's own multiplication cannot
    // wrap.
    EXPECT_EQ(static_cast<uint64_t>(static_cast<unsigned __int128>(large) * base.numerator / base.denominator),
              TicksToNanoseconds(large));

    const uint64_t before = plat::GetMonotonicTicks();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const uint64_t elapsed = TicksToNanoseconds(plat::GetMonotonicTicks() - before);
    // The sleep lasts at least 20 ms but may run much longer on a busy machine, hence the wide
    // upper limit.
    EXPECT_GE(elapsed, 20'000'000ull);
    EXPECT_LT(elapsed, 5'000'000'000ull);
}
