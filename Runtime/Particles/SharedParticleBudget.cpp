/*
 * Keeps one running total of the particles that systems hold or have reserved, grants growth only
 * from the free room, and warns once when the limit is met.
 */
#include "Runtime/Particles/SharedParticleBudget.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectMessageName.h"
#include "Runtime/Particles/ParticleSystem.h"

// With a limit of 150000 and 149900 taken, a share of 50 wanting 300 gets the 100 left and returns
// 150.
uint64_t SharedParticleBudget::Grow(uint64_t share, uint64_t wanted)
{
    if (wanted <= share)
        return share;
    const uint64_t more = std::min(wanted - share, GetFree());
    m_Shares += more;
    return share + more;
}

// Requires share to be part of m_Shares, or the unsigned subtraction wraps. A large held may pass
// the limit; GetFree then gives 0.
uint64_t SharedParticleBudget::Settle(uint64_t share, uint64_t held)
{
    m_Shares = m_Shares - share + held;
    return held;
}

void SharedParticleBudget::BeginFrame()
{
    // Not just below the budget: a scene that keeps dying and refilling at it stays one report.
    if (m_Shares <= m_Limit / 4 * 3)
        m_Reported = false;
}

void SharedParticleBudget::ReportMet(const ParticleSystem& system)
{
    if (m_Reported)
        return;
    m_Reported = true;
    WarningStringObject(Format("ParticleSystem %s would take the particle systems past %llu particles together, more than they may "
                               "hold; they emit no more until particles die.",
                               ObjectNameForMessage(system).c_str(), static_cast<unsigned long long>(m_Limit)),
                        system.GetInstanceID());
}

SharedParticleBudget& GetSharedParticleBudget()
{
    static SharedParticleBudget budget;
    return budget;
}
