#include "Platform/NetKit/PasswordLockout.h"
#include <algorithm>

namespace RakNet
{
bool PasswordLockout::IsLockedOut(uint32_t address, Time now)
{
    const Failures* entry = EntryFor(address, now);
    return entry != nullptr && now - entry->lastFailure < LockoutLength(entry->count);
}

void PasswordLockout::CountWrongPassword(uint32_t address, Time now)
{
    Failures* entry = EntryFor(address, now);
    if (entry == nullptr)
        entry = &m_Addresses[address];
    ++entry->count;
    entry->lastFailure = now;
}

PasswordLockout::Failures* PasswordLockout::EntryFor(uint32_t address, Time now)
{
    auto found = m_Addresses.find(address);
    if (found != m_Addresses.end())
    {
        // Quiet for the longest lock-out: its doubling starts again.
        if (now - found->second.lastFailure >= LongestLockout())
            found->second = {};
        return &found->second;
    }
    if (m_Addresses.size() >= kRememberedAddresses)
        ForgetQuietEntries(now);
    return m_Addresses.size() >= kRememberedAddresses ? &m_Shared : nullptr;
}

void PasswordLockout::ForgetQuietEntries(Time now)
{
    const Time longest = LongestLockout();
    std::erase_if(m_Addresses, [&](const auto& entry) { return now - entry.second.lastFailure >= longest; });
    if (now - m_Shared.lastFailure >= longest)
        m_Shared = {};
}

Time PasswordLockout::LockoutLength(uint32_t failures) const
{
    if (failures < m_FailuresAllowed)
        return 0;
    return Time(m_LockoutMs) << std::min(failures - m_FailuresAllowed, kLockoutDoublings);
}
} // namespace RakNet
