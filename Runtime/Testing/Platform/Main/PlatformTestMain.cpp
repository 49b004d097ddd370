#include <gtest/gtest.h>
#include "Runtime/Testing/Platform/TemporaryFolder.h"

// The main of the platform libraries' test programs, which run below the foundation.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    UseOwnTemporaryDirectoryUntilExit();
    return RUN_ALL_TESTS();
}
