#include "Runtime/Network/NetworkClasses.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Player/Input/InputClasses.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The manager replaces its stand-in before the class list runs; the network view is a test class
// here, as nothing else registers it. The input manager carries the quit flag.
void EnsureNetworkTestEnvironment()
{
    RegisterNetworkClasses();
    RegisterNetworkViewClass();
    RegisterInputClasses();
    EnsurePersistenceTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureNetworkTestEnvironment);
