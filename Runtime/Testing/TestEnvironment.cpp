#include "Runtime/Testing/TestEnvironment.h"

// Each foundation service adds its start-up call here, in the engine's start-up order.
void InitializeEngineFoundationForTests(int /*argc*/, char** /*argv*/)
{
}

void CleanupEngineFoundationForTests()
{
}
