#include "Classes/Tests/RecordingShellEngine.h"
#include "Classes/DisplayManager.h"
#include <cstring>
#include "Classes/EngineEntryPoints.h"
#include "Classes/OrlenAppController.h"
#include "Platform/Shell/Touch.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/FileSystem/FileSystemHandler.h"

void RecordingShellEngine::PassCommandLine(int argc, char** argv)
{
    calls.push_back("PassCommandLine " + std::to_string(argc) + (argc > 0 ? std::string(" ") + argv[0] : ""));
}

void RecordingShellEngine::InitializeManagedRuntime(const std::string& managedFolder)
{
    calls.push_back("InitializeManagedRuntime " + managedFolder);
}

bool RecordingShellEngine::InitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder)
{
    FileSystemHandler* handler = GetFileSystem().FindHandler("res:/anything");
    resourcesMountedAtStart = handler != nullptr && std::strcmp(handler->GetName(), "AssetCatalog") == 0;
    calls.push_back("InitEngineNoGraphics " + dataFolder + " " + applicationFolder);
    return engineStarts;
}

bool RecordingShellEngine::InitializeGfxDevice()
{
    calls.push_back("InitializeGfxDevice");
    return gfxDeviceStarts;
}

bool RecordingShellEngine::InitEngineGraphics()
{
    calls.push_back("InitEngineGraphics");
    return graphicsStarts;
}

void RecordingShellEngine::PlayerLoop()
{
    ++frames;
    OrlenDeliverShellEvents();
    const plat::OrlenFrameStats stats;
    OrlenPresentCallback(&stats);
}

bool RecordingShellEngine::Cleanup(bool forceQuit)
{
    calls.push_back(forceQuit ? "Cleanup forced" : "Cleanup");
    pause = 2;
    return true;
}

void RecordingShellEngine::Shutdown(bool cleanupResult) { calls.push_back(cleanupResult ? "Shutdown true" : "Shutdown false"); }

void RecordingShellEngine::SetPause(int state)
{
    calls.push_back("SetPause " + std::to_string(state));
    pause = state;
}

void RecordingShellEngine::SendMessageToActiveObjects(const char* message, bool value)
{
    messages.push_back(std::string(message) + (value ? " true" : " false"));
}

void RecordingShellEngine::InvokeManagedStaticMethod(const char* className, const char* methodName)
{
    messages.push_back(std::string(className) + "." + methodName);
}

void RecordingShellEngine::SetJoystickAxis(int joystick, int axis, float value)
{
    joystickAxes[std::to_string(joystick) + "/" + std::to_string(axis)] = value;
}

int RecordingShellEngine::KeyCodeForName(const char* name)
{
    for (size_t i = 0; i < keyNames.size(); ++i)
        if (keyNames[i] == name)
            return int(i) + 1;
    keyNames.push_back(name);
    return int(keyNames.size());
}

void RecordingShellEngine::SetKeyState(int keyCode, bool pressed)
{
    if (keyCode >= 1 && size_t(keyCode) <= keyNames.size())
        keys[keyNames[size_t(keyCode) - 1]] = pressed;
}

void RecordingShellEngine::Touches(int phase, const plat::TouchList& list)
{
    for (const std::shared_ptr<plat::Touch>& touch : list)
        touches.push_back(std::to_string(phase) + " " + std::to_string(int(touch->GetX())) + "," + std::to_string(int(touch->GetY())));
}

std::vector<int>& RecordedShellExits()
{
    static std::vector<int> exits;
    return exits;
}

void RecordShellExit(int status) { RecordedShellExits().push_back(status); }

void RecordingShellEngine::DisableRenderBuffers(RenderSurfaceBase*, RenderSurfaceBase*)
{
    calls.push_back("DisableRenderBuffers with " + std::to_string(DisplayManager::Instance().GetDisplayCount()) + " displays");
}
