#include <gtest/gtest.h>
#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"

// Every engine test executable runs on at least the foundation; one that needs a higher level
// names it with ORLEN_TEST_LEVEL (Runtime/Testing/Foundation/TestLevel.h).
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    UseOwnTemporaryDirectoryUntilExit();
    EnsureFoundationTestEnvironment(argc, argv);
    return RUN_ALL_TESTS();
}
