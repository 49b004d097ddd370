/*
 * Runs the tests between the foundation's start-up and clean-up, returning their result as exit
 * code.
 */
#include <gtest/gtest.h>
#include "Runtime/Testing/Foundation/TestEnvironment.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    InitializeEngineFoundationForTests(argc, argv);
    int result = RUN_ALL_TESTS();
    CleanupEngineFoundationForTests();
    return result;
}
