#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the process holds at one moment, as named figures, for tests that repeat an action N and 4N
// times and compare what is held after each: whatever a repetition keeps shows as a figure that
// grows with the count (a count, not a clock). Each level adds the figures of its own (live
// objects, open streams, cache entries ...) to those of the process.
class HeldResources
{
public:
    struct Figure
    {
        std::string name;
        int64_t value = 0;
        // How far two readings may differ: 0 for a count; a figure of bytes may move by a little
        // (an allocator's bookkeeping grows in steps).
        int64_t slack = 0;
    };

    void Add(const std::string& name, int64_t value, int64_t slack = 0);
    const std::vector<Figure>& GetFigures() const { return m_Figures; }
    // One "name value" line per figure.
    std::string Describe() const;

    // The process's open file descriptors and threads, the engine allocators' bytes in use and,
    // outside the sanitizer builds (whose allocator stands in for the C heap's), the C heap's blocks
    // in use; bytes may differ by byteSlack.
    static HeldResources OfProcess(int64_t byteSlack);

private:
    std::vector<Figure> m_Figures;
};

// Each figure of `later` within its slack of the same figure of `earlier` (both taken after the same
// settle); a difference is reported with the action, the counts and both readings.
void ExpectSameHeld(const HeldResources& earlier, const HeldResources& later, const std::string& action);
