#include "Platform/Shell/GameControllers.h"
#include <algorithm>
#include <optional>
#include "Platform/Shell/WindowLayer.h"

namespace plat
{
namespace
{
struct GameControllerRegistry
{
    bool loadTried = false;
    bool loaded = false;
    std::optional<bool> supportForTesting;
    std::vector<std::shared_ptr<GameController>> controllers;
};

GameControllerRegistry& ControllerRegistry()
{
    static GameControllerRegistry registry;
    return registry;
}
}

void GameController::PressPause()
{
    if (m_PauseHandler)
        m_PauseHandler(*this);
}

bool LoadGameControllerSupport()
{
    GameControllerRegistry& registry = ControllerRegistry();
    if (registry.loadTried)
        return registry.loaded;
    registry.loadTried = true;
    registry.loaded = registry.supportForTesting ? *registry.supportForTesting : StartWindowLayerGameControllers();
    return registry.loaded;
}

bool IsGameControllerSupportLoaded() { return ControllerRegistry().loaded; }

std::vector<GameController*> GetGameControllers()
{
    std::vector<GameController*> list;
    const GameControllerRegistry& registry = ControllerRegistry();
    if (!registry.loaded)
        return list;
    for (const std::shared_ptr<GameController>& controller : registry.controllers)
        list.push_back(controller.get());
    return list;
}

void UpdateGameControllers()
{
    const GameControllerRegistry& registry = ControllerRegistry();
    if (registry.loaded && !registry.supportForTesting)
        UpdateWindowLayerGameControllers();
}

void AddGameController(std::shared_ptr<GameController> controller)
{
    if (controller)
        ControllerRegistry().controllers.push_back(std::move(controller));
}

void RemoveGameController(GameController* controller)
{
    std::erase_if(ControllerRegistry().controllers, [controller](const std::shared_ptr<GameController>& item) { return item.get() == controller; });
}

void ResetGameControllerSupport() { ControllerRegistry() = GameControllerRegistry(); }

void SetGameControllerSupportForTesting(bool supported) { ControllerRegistry().supportForTesting = supported; }
}
