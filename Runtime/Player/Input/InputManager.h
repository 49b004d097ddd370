#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Containers/BitVector.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Player/Input/InputAxis.h"
#include "Runtime/Player/Input/KeyCodes.h"

inline constexpr int kJoystickRowCount = 12; // row 0 all joysticks combined, rows 1-11 one each
inline constexpr int kJoystickAxisCount = 20;

// Turns raw device input into named virtual axes and buttons (manager slot 1). The platform layer
// writes key transitions, joystick values and the pointer before each frame; the player loop calls
// ProcessInput before the scripts and EndFrame at the end of the frame; scripts read by name.
// Main thread only.
class InputManager : public GlobalGameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(InputManager, GlobalGameManager, false)
public:
    static constexpr int16_t kStoredVersion = 2;
    using AxisList = std::vector<InputAxis, StlAllocator<InputAxis, kMemInput>>;

    // The default axes, every key clear.
    InputManager(MemoryLabel label, ObjectCreationMode mode);

    // Clears all input state (the loaded data may leave none behind).
    void CheckConsistency() override;
    // The default axes again; the composition text empties.
    void Reset() override;

    // "m_Axes", each axis with its keys as names (InputManagerTransfer.cpp). A matching read of
    // version 1 or lower appends the three UI axes.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // Class start-up builds the key-name map; cleanup destroys it.
    static void InitializeClass();
    static void CleanupClass();

    // The 15 rows of the default table, then AddUIAxes.
    void MakeDefaultAxes();
    // Appends "Submit", "Submit" and "Cancel" after whatever the list holds.
    void AddUIAxes();

    // Device input. A press sets the pressed-this-frame bit only for a key not held; a release
    // sets the released bit only for a held key. Codes must lie in 0-569.
    void SetKeyState(int keyCode, bool down);
    // Ignored outside joysticks 0-11 and axes 0-19.
    void SetJoystickAxis(int joystick, int axisIndex, float value);
    float GetJoystickAxis(int joystick, int axisIndex) const;

    // Once per frame before the scripts: the combined joystick row, then every axis in order, with
    // the time manager's delta (0 without one).
    void ProcessInput();
    void ProcessInput(float deltaTime);
    // Clears the per-frame key edges and the mouse and scroll movement.
    void EndFrame();
    // Every axis value, key set, joystick value and movement to 0; the pointer stays.
    void ResetInputAxes();

    // The value of largest magnitude among the axes of that name (the earlier on ties), 0 when none.
    float GetAxisRaw(const std::string& name) const;
    // Whether any key of a key axis of that name went down this frame.
    bool GetButtonDown(const std::string& name) const;

    // Down for axis purposes: held, or pressed this frame. Codes outside 0-569 are never down.
    bool GetKey(int keyCode) const;
    bool GetKeyDown(int keyCode) const;
    bool GetKeyUp(int keyCode) const;
    // Mouse button b is key 323 + b; b must lie in 0-6 (IsMouseButtonIndexValid).
    static bool IsMouseButtonIndexValid(int button) { return static_cast<uint32_t>(button) < kMouseButtonKeyCount; }
    bool GetMouseButton(int button) const { return GetKey(kFirstMouseButtonKey + button); }
    bool GetMouseButtonDown(int button) const { return GetKeyDown(kFirstMouseButtonKey + button); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(kFirstMouseButtonKey + button); }

    AxisList& GetAxes() { return m_Axes; }
    const AxisList& GetAxes() const { return m_Axes; }

    AxisList m_Axes;
    BitVector keysHeld{kKeyCodeCount, kMemInput};
    BitVector keysDownThisFrame{kKeyCodeCount, kMemInput};
    BitVector keysUpThisFrame{kKeyCodeCount, kMemInput};
    Vector2f mouseDelta = Vector2f(0.0f, 0.0f);
    Vector2f mouseScrollDelta = Vector2f(0.0f, 0.0f); // x horizontal, y vertical
    Vector2f mousePosition = Vector2f(0.0f, 0.0f);    // screen pixels, origin bottom left
    float joystickAxes[kJoystickRowCount][kJoystickAxisCount] = {};
    std::string compositionString; // nothing fills it on this platform
    Vector2f compositionCursorPos = Vector2f(0.0f, 0.0f); // stored only
    int32_t imeCompositionMode = 0;                       // stored only
    uint8_t quitRequested = 0;                            // set once, never cleared
    uint8_t touchesDriveMouseButtons = 1;
    // Set while a frame's input is the GUI's; the GUI's repaint clears it.
    uint8_t guiFrameFlag = 0;
};

// The manager of slot 1, or null before the global managers exist.
InputManager* GetInputManagerPtr();
InputManager& GetInputManager();

// The class's entry in the class list; runs before the class list where this library is linked.
void RegisterClassCallbacks_InputManager();
