/*
 * Collects named figures of what the process holds and compares two such readings. A caller starts
 * from the process figures, may add its own, and does the same after repeating the action. Figures
 * are paired by position, so both readings must add them in the same order.
 */
#include "Runtime/Testing/Foundation/HeldResources.h"
#include <dirent.h>
#include <gtest/gtest.h>
#include "Platform/Shell/ProcessMemory.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

namespace
{
// Entries of a /proc folder, its own "." and ".." aside; -1 when it cannot be listed.
int64_t CountFolderEntries(const char* folder)
{
    DIR* listing = opendir(folder);
    if (listing == nullptr)
        return -1;
    int64_t count = 0;
    // The entries of interest are named by numbers, so skipping names that start with a dot loses
    // none of them.
    while (const dirent* entry = readdir(listing))
        count += entry->d_name[0] != '.' ? 1 : 0;
    closedir(listing);
    return count;
}
} // namespace

void HeldResources::Add(const std::string& name, int64_t value, int64_t slack)
{
    m_Figures.push_back({name, value, slack});
}

std::string HeldResources::Describe() const
{
    std::string text;
    for (const Figure& figure : m_Figures)
        text += figure.name + " " + std::to_string(figure.value) + "\n";
    return text;
}

HeldResources HeldResources::OfProcess(int64_t byteSlack)
{
    HeldResources held;
    // The listing's own descriptor is open while it counts, in every reading alike.
    held.Add("open file descriptors", CountFolderEntries("/proc/self/fd"));
    held.Add("threads", CountFolderEntries("/proc/self/task"));
    held.Add("engine allocator bytes in use", int64_t(GetMemoryManager().GetTotalAllocatedMemorySize()), byteSlack);
#if !defined(ORLEN_SANITIZER_BUILD)
    held.Add("C heap bytes in use", int64_t(plat::ReadProcessMemory().heapInUseBytes), byteSlack);
#endif
    return held;
}

void ExpectSameHeld(const HeldResources& earlier, const HeldResources& later, const std::string& action)
{
    // A failed assertion returns from this function, so the loop cannot index past the end of a
    // shorter reading.
    ASSERT_EQ(earlier.GetFigures().size(), later.GetFigures().size()) << action;
    std::string differences;
    for (size_t i = 0; i < earlier.GetFigures().size(); ++i)
    {
        const HeldResources::Figure& before = earlier.GetFigures()[i];
        const HeldResources::Figure& after = later.GetFigures()[i];
        // Signed, so that a drop is reported like a rise. With a slack of 4096, going from 10000
        // to 14096 passes and 14097 is a difference.
        const int64_t difference = after.value - before.value;
        if ((difference < 0 ? -difference : difference) > before.slack)
            differences += before.name + " " + std::to_string(before.value) + " -> " + std::to_string(after.value) + "\n";
    }
    if (!differences.empty())
        ADD_FAILURE() << action << " held more or less:\n" << differences << "earlier:\n" << earlier.Describe()
                      << "later:\n" << later.Describe();
}
