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
        entry = m_Addresses.Add(address);
    ++entry->count;
    entry->lastFailure = now;
    if (entry != &m_Shared)
        m_Addresses.MarkCounted(*entry);
}

PasswordLockout::Failures* PasswordLockout::EntryFor(uint32_t address, Time now)
{
    if (Failures* found = m_Addresses.Find(address))
    {
        if (!IsQuiet(*found, now))
            return found;
        // Quiet for the longest lock-out: its doubling starts again, as for a new address.
        m_Addresses.Remove(address);
        return nullptr;
    }
    // The entries are in the order of their last wrong passwords: if the oldest is not quiet,
    // none is.
    if (m_Addresses.IsFull() && IsQuiet(*m_Addresses.Oldest(), now))
        m_Addresses.Remove(m_Addresses.Oldest()->address);
    if (!m_Addresses.IsFull())
        return nullptr;
    if (IsQuiet(m_Shared, now))
        m_Shared = {};
    return &m_Shared;
}

Time PasswordLockout::LockoutLength(uint32_t failures) const
{
    if (failures < m_FailuresAllowed)
        return 0;
    return Time(m_LockoutMs) << std::min(failures - m_FailuresAllowed, kLockoutDoublings);
}
} // namespace RakNet
