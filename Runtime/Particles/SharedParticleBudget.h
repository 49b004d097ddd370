#pragma once
#include <cstdint>

class ParticleSystem;

// The particles all systems of the player may hold together. Each system holds a share of it: the
// particles it keeps and, from the start of an update to its end, the room set aside for what that
// update may emit. Main-thread data: while a frame's jobs run the shares are fixed and each job
// reads only its own system's, so which system meets the budget follows the list order, not how
// the jobs were scheduled.
class SharedParticleBudget
{
public:
    // About 1.4 KB a drawn particle on Mesa llvmpipe (docs/Status.md): one and a half systems at their
    // bound, some 210 MB, with the frames still advancing (about 0.4 s each).
    static constexpr uint64_t kParticles = 150000;

    uint64_t GetShares() const { return m_Shares; }
    uint64_t GetFree() const { return m_Shares < m_Limit ? m_Limit - m_Shares : 0; }
    uint64_t GetLimit() const { return m_Limit; }
    // For a benchmark that holds more systems side by side than the player may.
    void SetLimitForTesting(uint64_t limit) { m_Limit = limit; }
    // A share grown from `share` towards `wanted`, as far as the free room goes; the new share.
    uint64_t Grow(uint64_t share, uint64_t wanted);
    // A share set to `held` whatever the room: it gives back, or counts particles already there.
    uint64_t Settle(uint64_t share, uint64_t held);

    // Set from the start of a frame's jobs until they are done: emission, which may run on a job,
    // does not grow its share meanwhile.
    void SetSharesFixed(bool fixed) { m_SharesFixed = fixed; }
    bool AreSharesFixed() const { return m_SharesFixed; }

    // The system's emission was cut by the budget: a warning naming it, once until a frame starts
    // with the shares together at three quarters of the budget or less.
    void ReportMet(const ParticleSystem& system);
    // Before a frame's preparations, so that a cut of the frame the room came back in still counts
    // as the report's.
    void BeginFrame();

private:
    uint64_t m_Limit = kParticles;
    uint64_t m_Shares = 0;
    bool m_SharesFixed = false;
    bool m_Reported = false;
};

SharedParticleBudget& GetSharedParticleBudget();
