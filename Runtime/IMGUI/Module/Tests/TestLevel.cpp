#include "Runtime/IMGUI/Module/IMGUIModuleRegistration.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The clip texture is a real texture: the classes replace their stand-ins before the class list.
void EnsureIMGUIModuleTestEnvironment()
{
    RegisterIMGUIModuleLibrary();
    EnsurePersistenceTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureIMGUIModuleTestEnvironment);
