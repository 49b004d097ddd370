#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/NetKit/AddressFailureTable.h"
#include "Platform/NetKit/NetClock.h"

namespace RakNet
{
// Wrong passwords counted by IPv4 address (any port), so that passwords cannot be tried at the
// line's speed: after the allowed ones an address is refused for the lock-out time, counted from
// its last wrong one, right password or not; each further wrong one doubles the time, up to 64
// times.
//
// An address is remembered until quiet for the longest lock-out, so that waiting out one lock-out
// does not reset the doubling, and nothing remembered is forgotten sooner to make room: a guesser
// cycling more addresses than the table holds would otherwise never be locked out. The table is
// what a guesser must outgrow to lock honest addresses out, so it is large (as many addresses as
// OpenSSH's per-source penalties remember), 2 MiB once the first wrong password comes. While all
// its addresses are remembered, every further address shares one more entry, counted and locked
// out as one address: a new address then gets in only while that shared entry is not locked out.
class PasswordLockout
{
public:
    static constexpr uint32_t kRememberedAddresses = 65536;
    static constexpr uint32_t kLockoutDoublings = 6;

    // 3 wrong passwords and 10 s by default.
    void SetRule(uint32_t failuresAllowed, uint32_t milliseconds)
    {
        m_FailuresAllowed = failuresAllowed;
        m_LockoutMs = milliseconds;
    }
    // Whether a request from the address (network byte order) is refused now, whatever its password.
    bool IsLockedOut(uint32_t address, Time now);
    void CountWrongPassword(uint32_t address, Time now);
    // The right password: the address's own count starts again; the shared one keeps counting,
    // since the right password from one address says nothing of the others that share it.
    void ForgetAddress(uint32_t address) { m_Addresses.Remove(address); }

private:
    using Failures = AddressFailureTable::Entry;

    // The address's own entry, the shared one when the table holds neither it nor room for it, or
    // null.
    Failures* EntryFor(uint32_t address, Time now);
    Time LockoutLength(uint32_t failures) const;
    bool IsQuiet(const Failures& entry, Time now) const { return now - entry.lastFailure >= LongestLockout(); }
    Time LongestLockout() const { return Time(m_LockoutMs) << kLockoutDoublings; }

    uint32_t m_FailuresAllowed = 3;
    uint32_t m_LockoutMs = 10000;
    AddressFailureTable m_Addresses{kRememberedAddresses};
    Failures m_Shared; // every address the full table cannot hold
};
} // namespace RakNet
