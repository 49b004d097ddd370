#include "Runtime/Shaders/Procedural/ProceduralClasses.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// Nothing else registers the package, material and texture classes: the tests do, before the
// class list runs.
void EnsureProceduralTestEnvironment()
{
    RegisterProceduralClassCallbacks();
    EnsurePersistenceTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureProceduralTestEnvironment);
