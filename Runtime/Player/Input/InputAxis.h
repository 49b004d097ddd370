#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"

class InputManager;

// One configured virtual axis: keys or buttons, mouse movement or a joystick axis, read by name.
// Key fields hold key codes; the stored form keeps key names.
class InputAxis
{
public:
    enum Type : int32_t
    {
        kKeyOrButton = 0,
        kMouseMovement = 1,
        kJoystickAxis = 2,
    };

    InputAxis();
    explicit InputAxis(const char* name);
    InputAxis(const InputAxis&) = default;
    InputAxis& operator=(const InputAxis&) = default;
    virtual ~InputAxis() = default;

    // Turns the manager's device state into value and rawValue; deltaTime is the frame's.
    virtual void Update(const InputManager& input, float deltaTime);

    // The presets of the default table, applied to a new named axis.
    void MakeKeyAxis(int positive, int negative, int altPositive, int altNegative);
    void MakeButton(int positive, int altPositive);
    void MakeMouseAxis(int axisIndex);
    void MakeJoystickAxis(int axisIndex);

    // Sets the name and its hash.
    void SetName(const char* name);
    const LabelledString& GetName() const { return m_Name; }
    uint32_t GetNameHash() const { return nameHash; }
    // rawValue for keys and buttons, value for mouse and joystick axes.
    float GetRawOrValue() const { return type == kKeyOrButton ? rawValue : value; }

    // Moves a key axis back toward 0 at the gravity speed, never past 0.
    void ApplyGravity(float deltaTime);

    LabelledString m_Name;
    uint32_t nameHash;
    LabelledString descriptiveName;         // stored only
    LabelledString descriptiveNegativeName; // stored only
    int32_t positiveButton = 0;
    int32_t negativeButton = 0;
    int32_t altPositiveButton = 0;
    int32_t altNegativeButton = 0;
    int32_t joyNum = 0; // 0 all joysticks combined, 1-11 one joystick
    int32_t type = kKeyOrButton;
    float value = 0.0f;
    float rawValue = 0.0f;
    int32_t axis = 0;
    float gravity = 0.0f;
    float dead = 0.001f;
    float sensitivity = 0.1f;
    bool snap = false;
    bool invert = false;
};
