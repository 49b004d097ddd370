#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat
{
class Window;
struct GameControllerState;

// The on-screen window layer (SDL2). The shell is headless unless the program asks for the layer
// before the application starts; then the key window of the main screen is shown in a desktop
// window that presents the main display's frames, the mouse acts as one finger on the window's
// root view, and typed text goes to the on-screen keyboard while it is shown. The layer uses
// SDL's own video driver choice, so SDL_VIDEODRIVER=offscreen or dummy run it without a display.
// Main thread only.

// Starts SDL's video (and game-controller) subsystems; false, with SDL's reason in `error`, when
// there is no video driver.
bool OpenWindowLayer(std::string* error = nullptr);
// Closes the window and stops SDL; the shell is headless again.
void CloseWindowLayer();
bool IsWindowLayerUp();
// SDL's video driver ("x11", "wayland", "offscreen" ...); "" while the layer is down.
const char* GetWindowLayerDriverName();
// Frames presented in desktop windows since the process began.
int GetWindowLayerPresentCount();

// The desktop window of a platform window: made when the platform window becomes key and visible
// with the layer up, at the main screen's pixel size.
bool OpenDesktopWindow(Window& window, const std::string& title);
void CloseDesktopWindow(Window& window);
bool HasDesktopWindow(const Window& window);
// Shows an RGBA frame (rows bottom first, as GL reads them) in the window, scaled to fit.
void PresentFrameInDesktopWindow(Window& window, const uint8_t* rgba, int width, int height);
// What the window shows now, RGBA rows top first; false without a desktop window.
bool ReadDesktopWindowPixels(const Window& window, std::vector<uint8_t>& rgba, int& width, int& height);
// How many frames the window has presented.
int GetDesktopWindowPresentCount(const Window& window);

// Handles the events that arrived since the last call: mouse to touches on the key window's root
// view, text and Return/Escape to the on-screen keyboard, minimising and restoring to the
// application's life cycle, controllers coming and going. Answers whether the user closed the
// window (the application should end). Does nothing while the layer is down.
bool PumpWindowLayerEvents();

// Game controllers over SDL's game-controller API: the layer's controllers join and leave the list
// of GameControllers.h, and their state is read, on each update. Start is false while the layer is
// down.
bool StartWindowLayerGameControllers();
void UpdateWindowLayerGameControllers();
// The layer's controllers and virtual gamepads go (the layer closing).
void CloseWindowLayerGameControllers();

// A simulated gamepad on SDL's virtual joystick driver (tests): its handle, or -1. The state is
// what the gamepad's sticks, pad and buttons are set to; `pausePressed` holds its pause button.
int AttachVirtualGamepad();
void DetachVirtualGamepad(int handle);
void SetVirtualGamepadState(int handle, const GameControllerState& state, bool pausePressed);
}
