#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Loop/PlayerLoopClasses.h"
#include "Runtime/Player/Loop/Primitives/PrimitiveComponents.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Testing/Physics/TestBoxCollider2D.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/Mono/ScriptBindings/RenderObjectScripting.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingsRegistration.h"

namespace
{
// Every internal-call list of the build is registered before the runtime starts; the input
// manager, the primitives' components, the sprite classes, the cameras, the canvases and the assets scripts load (meshes, textures,
// shaders, materials, resources, bundles) replace their stand-ins before the class list runs. The
// 2-D body and box and the network view are test classes, registered before the runtime maps classes to scripts.
void EnsureScriptBindingsTestLevel()
{
    RegisterPlayerLoopClasses();
    RegisterRigidbody2DClassCallbacks();
    RegisterTestBoxCollider2DClass();
    RegisterNetworkViewClass();
    RegisterScriptBindingsInternalCallList();
    EnsureScriptingTestEnvironment();
    InputManager::InitializeClass();
    MeshFilter::InitializeClass();
    AddTestEnvironmentTeardown(&InputManager::CleanupClass);
    // The graphics settings' class start-up makes the registry where the class list initialises.
    CreateCameraRegistry();
    AddTestEnvironmentTeardown(&DestroyCameraRegistry);
    // The canvases' registry, so the UI cases can lay canvases out and batch them.
    UI::Canvas::InitializeClass();
    AddTestEnvironmentTeardown(&UI::Canvas::CleanupClass);
    InstallRenderObjectScripting();
    AddTestEnvironmentTeardown(&UninstallRenderObjectScripting);
}
} // namespace

ORLEN_TEST_LEVEL(EnsureScriptBindingsTestLevel);
