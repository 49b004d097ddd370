#pragma once
#include <string>
#include "Runtime/Player/Loop/PlayerSubsystems.h"

// The player's scripting step over the scripting layer: the managed mouse events and the optional
// networking update through the script manager's common classes, and the runtime's shutdown.
class PlayerScripting : public IPlayerScripting
{
public:
    void SendMouseEvents() override;
    bool HasNetworkStaticUpdate() override;
    void NetworkStaticUpdate() override;
    void Shutdown() override;
};

// The engine's scripting API, the assembly without which the player runs no scripts.
inline constexpr const char* kEngineAssemblyFileName = "OrlenEngine.dll";

// Registers every internal-call list of the build (once per process), then starts the managed
// runtime over the folder, as both its configuration and data directory with one empty argument,
// when the folder holds the engine's scripting API. Without it nothing starts and nothing is
// logged: the player runs without scripts. True when the runtime runs afterwards. Main thread,
// before the engine's classes are registered.
bool StartPlayerManagedRuntime(const std::string& managedFolder);
