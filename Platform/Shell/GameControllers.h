#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace plat
{
// What one game controller reports now. Sticks and the d-pad run from −1 to 1 with y upwards;
// buttons, shoulders and triggers from 0 (released) to 1. A controller of the basic profile has
// no thumbsticks and no triggers.
struct GameControllerState
{
    bool extended = true;
    float leftX = 0.0f, leftY = 0.0f, rightX = 0.0f, rightY = 0.0f;
    float dpadX = 0.0f, dpadY = 0.0f;
    float dpadUp = 0.0f, dpadRight = 0.0f, dpadDown = 0.0f, dpadLeft = 0.0f;
    float buttonA = 0.0f, buttonB = 0.0f, buttonX = 0.0f, buttonY = 0.0f;
    float leftShoulder = 0.0f, rightShoulder = 0.0f;
    float leftTrigger = 0.0f, rightTrigger = 0.0f;
};

// One connected controller. Its pause button has no state: each press calls the pause handler.
class GameController
{
public:
    using PauseHandler = std::function<void(GameController&)>;
    virtual ~GameController() = default;

    const GameControllerState& GetState() const { return m_State; }
    void SetState(const GameControllerState& state) { m_State = state; }
    bool HasPauseHandler() const { return static_cast<bool>(m_PauseHandler); }
    void SetPauseHandler(PauseHandler handler) { m_PauseHandler = std::move(handler); }
    // The platform's side: the pause button was pressed.
    void PressPause();

private:
    GameControllerState m_State;
    PauseHandler m_PauseHandler;
};

// Game-controller support is there once loaded, and loading finds it only while the window layer
// is up (SDL's game-controller API); the first call decides for the process.
bool LoadGameControllerSupport();
bool IsGameControllerSupportLoaded();
// The connected controllers in the order they came; empty without support.
std::vector<GameController*> GetGameControllers();
// Once per frame, before the controllers are read: the platform's controllers come and go and
// their state is refreshed (pause presses call their handlers).
void UpdateGameControllers();

// The list's own side, for the layer that finds controllers (and tests): a controller joins at the
// end and leaves wherever it is.
void AddGameController(std::shared_ptr<GameController> controller);
void RemoveGameController(GameController* controller);
// Support forgotten and every controller gone (tests). `supported` decides the next load's answer
// for tests that have no window layer; without it the layer decides.
void ResetGameControllerSupport();
void SetGameControllerSupportForTesting(bool supported);
}
