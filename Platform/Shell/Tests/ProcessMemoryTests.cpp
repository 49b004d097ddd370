#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include "Platform/Shell/ProcessMemory.h"

namespace
{
constexpr uint64_t kMiB = 1024 * 1024;
}

// A block taken from the C heap and written is counted in use and resident; once freed, it is
// no longer in use (the heap may keep its pages).
TEST(PlatformProcessMemory, ABlockWrittenIsInUseAndResidentUntilFreed)
{
#if defined(ORLEN_SANITIZER_BUILD)
    GTEST_SKIP() << "the sanitizers' allocators replace the C heap's statistics";
#endif
    constexpr size_t kBlockBytes = 48 * kMiB;
    const plat::ProcessMemory before = plat::ReadProcessMemory();
    ASSERT_GT(before.residentBytes, 0u);
    ASSERT_GE(before.peakResidentBytes, before.residentBytes);
    ASSERT_GT(before.heapInUseBytes, 0u);

    char* block = static_cast<char*>(std::malloc(kBlockBytes));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kBlockBytes);
    const plat::ProcessMemory holding = plat::ReadProcessMemory();
    EXPECT_GE(holding.heapInUseBytes, before.heapInUseBytes + kBlockBytes);
    EXPECT_GE(holding.residentBytes, before.residentBytes + kBlockBytes - 4 * kMiB);
    EXPECT_GE(holding.peakResidentBytes, holding.residentBytes);
    // Read through a volatile pointer, so that the writes are not dropped with the block.
    EXPECT_EQ(static_cast<volatile char*>(block)[kBlockBytes - 1], 1);

    std::free(block);
    const plat::ProcessMemory after = plat::ReadProcessMemory();
    EXPECT_LE(after.heapInUseBytes + kBlockBytes, holding.heapInUseBytes);
    // The kernel folds each thread's page counts into the process's now and then, so the peak it
    // keeps may trail what was resident by a few pages a thread.
    EXPECT_GE(after.peakResidentBytes + 4 * kMiB, holding.residentBytes);
    EXPECT_GE(after.peakResidentBytes, before.residentBytes + kBlockBytes - 4 * kMiB);
}
