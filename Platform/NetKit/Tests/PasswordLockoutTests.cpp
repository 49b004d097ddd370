#include <gtest/gtest.h>
#include <arpa/inet.h>
#include "Platform/NetKit/PasswordLockout.h"

using namespace RakNet;

// The lock-out table on its own, with the time given: many thousands of requests in a few
// milliseconds. The peer's tests show the same through connections.

namespace
{
// 127.0.0.2 and on, as a request's address carries it.
uint32_t LoopbackAddress(uint32_t index)
{
    return htonl(INADDR_LOOPBACK + 1 + index);
}

constexpr Time kStart = 1000000;
constexpr uint32_t kTable = PasswordLockout::kRememberedAddresses;

// One request from the address with a wrong password: true when it was checked (not refused by
// the lock-out), as a guess that was tried.
bool Guess(PasswordLockout& lockout, uint32_t address, Time now)
{
    if (lockout.IsLockedOut(address, now))
        return false;
    lockout.CountWrongPassword(address, now);
    return true;
}

// Guesses tried by a guesser that cycles through the addresses for a minute (with the default 3
// wrong passwords and 10 s, six lock-outs long), so many requests a millisecond that each of the
// table's addresses comes back every 4,096 ms, more than twice in a lock-out.
size_t GuessesTriedCycling(uint32_t addresses)
{
    constexpr uint32_t kRequestsPerMs = kTable / 4096;
    PasswordLockout lockout;
    size_t tried = 0;
    uint32_t next = 0;
    for (Time now = kStart; now < kStart + 60000; ++now)
        for (uint32_t request = 0; request < kRequestsPerMs; ++request)
        {
            tried += Guess(lockout, LoopbackAddress(next), now);
            next = (next + 1) % addresses;
        }
    return tried;
}
} // namespace

// Three wrong passwords from one address, then one from each of many other addresses over 4 s: the
// first address stays refused for its whole 10 s lock-out, however many others there were, and
// gets in once it is over.
TEST(NetKitPasswordLockout, TheFirstAddressStaysLockedOutHoweverManyOthersGuess)
{
    for (uint32_t others : {3000u, kTable, 2 * kTable})
    {
        SCOPED_TRACE(testing::Message() << others << " other addresses");
        PasswordLockout lockout;
        const uint32_t first = LoopbackAddress(0);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(Guess(lockout, first, kStart));
        for (uint32_t i = 1; i <= others; ++i)
        {
            const Time now = kStart + Time(i) * 4000 / others;
            Guess(lockout, LoopbackAddress(i), now);
            ASSERT_TRUE(lockout.IsLockedOut(first, now)) << "after other address " << i;
        }
        for (Time at : {4600, 9999})
            EXPECT_TRUE(lockout.IsLockedOut(first, kStart + at)) << at << " ms into the lock-out";
        EXPECT_FALSE(lockout.IsLockedOut(first, kStart + 10000));
    }
}

// Thousands of guessing addresses, each locked out, leave a new address its own entry: it is not
// refused, and its own wrong passwords lock it out; the guessers stay locked out meanwhile. So it
// is up to a table one short of full.
TEST(NetKitPasswordLockout, ANewAddressGetsInWhileThousandsOfGuessersAreRemembered)
{
    for (uint32_t guessers : {3000u, kTable - 1})
    {
        SCOPED_TRACE(testing::Message() << guessers << " guessing addresses");
        PasswordLockout lockout;
        for (uint32_t i = 0; i < guessers; ++i)
            for (int wrong = 0; wrong < 3; ++wrong)
                lockout.CountWrongPassword(LoopbackAddress(i), kStart + Time(i) * 4000 / guessers);
        const Time now = kStart + 4000;
        const uint32_t fresh = LoopbackAddress(guessers);
        EXPECT_FALSE(lockout.IsLockedOut(fresh, now));
        EXPECT_TRUE(lockout.IsLockedOut(LoopbackAddress(0), now));
        EXPECT_TRUE(lockout.IsLockedOut(LoopbackAddress(guessers - 1), now));
        for (int wrong = 0; wrong < 3; ++wrong)
            EXPECT_TRUE(Guess(lockout, fresh, now)) << wrong;
        EXPECT_TRUE(lockout.IsLockedOut(fresh, now));
        EXPECT_FALSE(lockout.IsLockedOut(LoopbackAddress(guessers + 1), now)) << "room of its own, or the shared entry without failures";
    }
}

// A guesser that cycles through more addresses than the table holds gets no more guesses than
// the table's own addresses and the one shared entry get, and its lock-outs double as theirs do.
TEST(NetKitPasswordLockout, CyclingMoreAddressesThanTheTableHoldsGivesNoMoreGuesses)
{
    const size_t table = GuessesTriedCycling(uint32_t(PasswordLockout::kRememberedAddresses));
    const size_t oneAddress = GuessesTriedCycling(1);
    // 3 wrong, then one after each lock-out of 10 s and 20 s (the next ends after the minute).
    ASSERT_EQ(oneAddress, 5u);
    ASSERT_EQ(table, PasswordLockout::kRememberedAddresses * oneAddress);
    for (uint32_t addresses : {kTable + 1, 3 * kTable})
        EXPECT_LE(GuessesTriedCycling(addresses), table + oneAddress) << addresses << " addresses";
}

// While every remembered address could still double its lock-out, a new address shares one
// count with every other new one: after three wrong passwords among them, each new address is
// refused for the lock-out, and gets its own entry again once a remembered address has been quiet
// for the longest lock-out (64 times 10 s).
TEST(NetKitPasswordLockout, NewAddressesBeyondAFullTableShareOneLockout)
{
    PasswordLockout lockout;
    for (uint32_t i = 0; i < PasswordLockout::kRememberedAddresses; ++i)
        EXPECT_TRUE(Guess(lockout, LoopbackAddress(i), kStart + i));
    const Time full = kStart + PasswordLockout::kRememberedAddresses;
    const uint32_t fresh = LoopbackAddress(kTable + 1000);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(Guess(lockout, LoopbackAddress(kTable + 2000 + i), full));
    EXPECT_TRUE(lockout.IsLockedOut(fresh, full));
    EXPECT_TRUE(lockout.IsLockedOut(fresh, full + 9999));
    EXPECT_FALSE(lockout.IsLockedOut(fresh, full + 10000));
    // The table's own addresses keep their own counts: one wrong password each, not locked out.
    EXPECT_FALSE(lockout.IsLockedOut(LoopbackAddress(0), full));

    // A wrong password from the fresh address after it counts on the shared entry: every new
    // address is locked out again, for 20 s this time (the doubling runs for the shared entry too).
    const Time later = full + 10000;
    EXPECT_TRUE(Guess(lockout, fresh, later));
    EXPECT_TRUE(lockout.IsLockedOut(LoopbackAddress(kTable + 2000), later + 19999));
    EXPECT_FALSE(lockout.IsLockedOut(LoopbackAddress(kTable + 2000), later + 20000));

    // The right password from a remembered address frees its place: the next new address gets
    // its own count (three wrong passwords lock it out although the shared entry is locked out
    // already), and the one after it finds the table full again.
    lockout.ForgetAddress(LoopbackAddress(5));
    const uint32_t placed = LoopbackAddress(kTable + 3000);
    for (Time at = later + 1; at <= later + 3; ++at)
        EXPECT_TRUE(Guess(lockout, placed, at));
    EXPECT_TRUE(lockout.IsLockedOut(placed, later + 3));
    EXPECT_TRUE(lockout.IsLockedOut(LoopbackAddress(kTable + 3001), later + 3));
    EXPECT_FALSE(lockout.IsLockedOut(placed, later + 10003));

    // A remembered address quiet for the longest lock-out makes room too: the first address
    // met is, the second (a millisecond later) is not. The next new address takes the first one's
    // place and has three wrong passwords of its own; the one after it shares the entry again,
    // which its one wrong password locks out (for 40 s), refusing the next.
    const Time quiet = kStart + (Time(10000) << PasswordLockout::kLockoutDoublings);
    const uint32_t another = LoopbackAddress(kTable + 4000);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Guess(lockout, another, quiet)) << i;
    EXPECT_TRUE(lockout.IsLockedOut(another, quiet));
    EXPECT_TRUE(Guess(lockout, LoopbackAddress(kTable + 4001), quiet));
    EXPECT_FALSE(Guess(lockout, LoopbackAddress(kTable + 4002), quiet));
}

// An address is remembered until quiet for the longest lock-out (64 times 10 s), full table or
// not: a wrong password a millisecond before that doubles its lock-out again, one after it counts
// as its first.
TEST(NetKitPasswordLockout, AnAddressQuietForTheLongestLockoutStartsAgain)
{
    PasswordLockout lockout;
    const uint32_t remembered = LoopbackAddress(0), forgotten = LoopbackAddress(1);
    // Three wrong and one after the 10 s lock-out: locked out for 20 s.
    for (Time at : {kStart, kStart, kStart, kStart + 10000})
    {
        EXPECT_TRUE(Guess(lockout, remembered, at));
        EXPECT_TRUE(Guess(lockout, forgotten, at));
    }
    const Time quiet = kStart + 10000 + (Time(10000) << PasswordLockout::kLockoutDoublings);
    EXPECT_TRUE(Guess(lockout, remembered, quiet - 1));
    EXPECT_TRUE(lockout.IsLockedOut(remembered, quiet - 1 + 39999));
    EXPECT_TRUE(Guess(lockout, forgotten, quiet));
    EXPECT_FALSE(lockout.IsLockedOut(forgotten, quiet));
}
