#pragma once
#include <cstdlib>
#include <gtest/gtest.h>

// The level a test executable runs on above the foundation. One source of the executable names the
// function that brings the level up:
//     ORLEN_TEST_LEVEL(EnsureObjectModelTestEnvironment);
// and a global test environment calls it after the test main has brought up the foundation and
// before the first test (not when the tests are only listed).
class TestLevelEnvironment : public testing::Environment
{
public:
    explicit TestLevelEnvironment(void (*ensureLevel)()) : m_EnsureLevel(ensureLevel) {}
    void SetUp() override { m_EnsureLevel(); }

    // The test framework deletes its environments during static destruction, after the engine's
    // allocators are gone: keep this one on the C heap.
    static void* operator new(size_t size) { return std::malloc(size); }
    static void operator delete(void* memory) { std::free(memory); }

private:
    void (*m_EnsureLevel)();
};

#define ORLEN_TEST_LEVEL(ensureLevel)                                          \
    [[maybe_unused]] static testing::Environment* const gTestLevelEnvironment = \
        testing::AddGlobalTestEnvironment(new TestLevelEnvironment(&ensureLevel))
