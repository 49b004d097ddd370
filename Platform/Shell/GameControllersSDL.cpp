#include <SDL.h>
#include <algorithm>
#include <map>
#include <memory>
#include "Platform/Shell/GameControllers.h"
#include "Platform/Shell/WindowLayer.h"

namespace plat
{
namespace
{
// A controller of SDL's game-controller API; every SDL controller has the extended layout.
class SdlGameController : public GameController
{
public:
    explicit SdlGameController(SDL_GameController* controller) : m_Controller(controller) {}
    ~SdlGameController() override { SDL_GameControllerClose(m_Controller); }

    SDL_GameController* GetSdlController() const { return m_Controller; }
    SDL_JoystickID GetInstanceID() const { return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_Controller)); }

    void Refresh()
    {
        GameControllerState state;
        state.extended = true;
        // SDL's stick y grows downwards.
        state.leftX = Axis(SDL_CONTROLLER_AXIS_LEFTX);
        state.leftY = -Axis(SDL_CONTROLLER_AXIS_LEFTY);
        state.rightX = Axis(SDL_CONTROLLER_AXIS_RIGHTX);
        state.rightY = -Axis(SDL_CONTROLLER_AXIS_RIGHTY);
        state.leftTrigger = std::max(Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT), 0.0f);
        state.rightTrigger = std::max(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0.0f);
        state.dpadUp = Button(SDL_CONTROLLER_BUTTON_DPAD_UP);
        state.dpadRight = Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        state.dpadDown = Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        state.dpadLeft = Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        state.dpadX = state.dpadRight - state.dpadLeft;
        state.dpadY = state.dpadUp - state.dpadDown;
        state.buttonA = Button(SDL_CONTROLLER_BUTTON_A);
        state.buttonB = Button(SDL_CONTROLLER_BUTTON_B);
        state.buttonX = Button(SDL_CONTROLLER_BUTTON_X);
        state.buttonY = Button(SDL_CONTROLLER_BUTTON_Y);
        state.leftShoulder = Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
        state.rightShoulder = Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        SetState(state);
        // The pause button reports presses, not a state.
        const bool pause = Button(SDL_CONTROLLER_BUTTON_START) != 0.0f;
        if (pause && !m_PauseHeld)
            PressPause();
        m_PauseHeld = pause;
    }

private:
    float Axis(SDL_GameControllerAxis axis) const
    {
        return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(m_Controller, axis)) / 32767.0f, -1.0f, 1.0f);
    }
    float Button(SDL_GameControllerButton button) const { return SDL_GameControllerGetButton(m_Controller, button) != 0 ? 1.0f : 0.0f; }

    SDL_GameController* m_Controller;
    bool m_PauseHeld = false;
};

std::vector<std::shared_ptr<SdlGameController>>& OpenSdlControllers()
{
    static std::vector<std::shared_ptr<SdlGameController>> controllers;
    return controllers;
}

// Virtual gamepads of the tests, by handle: the joystick SDL attached and the one opened to drive it.
std::map<int, SDL_Joystick*>& VirtualGamepads()
{
    static std::map<int, SDL_Joystick*> gamepads;
    return gamepads;
}
}

bool StartWindowLayerGameControllers()
{
    if (!IsWindowLayerUp() || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    UpdateWindowLayerGameControllers();
    return true;
}

void UpdateWindowLayerGameControllers()
{
    if (!IsWindowLayerUp() || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
        return;
    SDL_GameControllerUpdate();
    std::vector<std::shared_ptr<SdlGameController>>& open = OpenSdlControllers();
    // Gone ones leave the list.
    for (auto it = open.begin(); it != open.end();)
    {
        if (SDL_GameControllerGetAttached((*it)->GetSdlController()))
        {
            ++it;
            continue;
        }
        RemoveGameController(it->get());
        it = open.erase(it);
    }
    // New ones join at the end.
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
    {
        if (!SDL_IsGameController(index))
            continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        const bool known = std::any_of(open.begin(), open.end(), [id](const auto& controller) { return controller->GetInstanceID() == id; });
        if (known)
            continue;
        if (SDL_GameController* controller = SDL_GameControllerOpen(index))
        {
            auto added = std::make_shared<SdlGameController>(controller);
            open.push_back(added);
            AddGameController(added);
        }
    }
    for (const std::shared_ptr<SdlGameController>& controller : open)
        controller->Refresh();
}

void CloseWindowLayerGameControllers()
{
    for (const std::shared_ptr<SdlGameController>& controller : OpenSdlControllers())
        RemoveGameController(controller.get());
    OpenSdlControllers().clear();
    while (!VirtualGamepads().empty())
        DetachVirtualGamepad(VirtualGamepads().begin()->first);
}

int AttachVirtualGamepad()
{
    if (!IsWindowLayerUp() || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return -1;
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = "Orlen virtual gamepad";
    const int deviceIndex = SDL_JoystickAttachVirtualEx(&description);
    if (deviceIndex < 0)
        return -1;
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (joystick == nullptr)
        return -1;
    const int handle = SDL_JoystickInstanceID(joystick);
    VirtualGamepads()[handle] = joystick;
    return handle;
}

void DetachVirtualGamepad(int handle)
{
    auto found = VirtualGamepads().find(handle);
    if (found == VirtualGamepads().end())
        return;
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
        if (SDL_JoystickGetDeviceInstanceID(index) == handle)
        {
            SDL_JoystickClose(found->second);
            SDL_JoystickDetachVirtual(index);
            break;
        }
    VirtualGamepads().erase(found);
}

void SetVirtualGamepadState(int handle, const GameControllerState& state, bool pausePressed)
{
    auto found = VirtualGamepads().find(handle);
    if (found == VirtualGamepads().end())
        return;
    SDL_Joystick* joystick = found->second;
    auto axis = [joystick](SDL_GameControllerAxis which, float value) {
        SDL_JoystickSetVirtualAxis(joystick, which, static_cast<Sint16>(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
    };
    auto button = [joystick](SDL_GameControllerButton which, float value) {
        SDL_JoystickSetVirtualButton(joystick, which, value != 0.0f ? 1 : 0);
    };
    axis(SDL_CONTROLLER_AXIS_LEFTX, state.leftX);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -state.leftY);
    axis(SDL_CONTROLLER_AXIS_RIGHTX, state.rightX);
    axis(SDL_CONTROLLER_AXIS_RIGHTY, -state.rightY);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, state.leftTrigger);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, state.rightTrigger);
    button(SDL_CONTROLLER_BUTTON_DPAD_UP, state.dpadUp);
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, state.dpadRight);
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, state.dpadDown);
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, state.dpadLeft);
    button(SDL_CONTROLLER_BUTTON_A, state.buttonA);
    button(SDL_CONTROLLER_BUTTON_B, state.buttonB);
    button(SDL_CONTROLLER_BUTTON_X, state.buttonX);
    button(SDL_CONTROLLER_BUTTON_Y, state.buttonY);
    button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, state.leftShoulder);
    button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, state.rightShoulder);
    button(SDL_CONTROLLER_BUTTON_START, pausePressed ? 1.0f : 0.0f);
}
}
