/*
 * Keeps raw device state and turns it into named axis values once per frame. Setters record key
 * edges, held keys and joystick cells; ProcessInput then combines the joysticks and lets each
 * InputAxis compute its value from that state, and EndFrame drops what belongs to one frame only.
 * Lookups by name scan the whole axis list, because several axes may share a name. Device state
 * has to be written before ProcessInput and read before EndFrame, or presses and movement are
 * missed.
 */
#include "Runtime/Player/Input/InputManager.h"
#include <cmath>
#include "Runtime/Core/Foundation/Utilities/FNVHash.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"

namespace
{
bool IsKeyCodeInRange(int keyCode)
{
    // The unsigned cast covers both bounds in one comparison: -1 becomes 4294967295 and fails like
    // any code that is too large.
    return static_cast<uint32_t>(keyCode) < static_cast<uint32_t>(kKeyCodeCount);
}

bool IsJoystickCellInRange(int joystick, int axisIndex)
{
    return static_cast<uint32_t>(joystick) < static_cast<uint32_t>(kJoystickRowCount) &&
           static_cast<uint32_t>(axisIndex) < static_cast<uint32_t>(kJoystickAxisCount);
}
} // namespace

// InputAxis --------------------------------------------------------------------------------------

InputAxis::InputAxis() : nameHash(ComputeFNVHash(""))
{
}

InputAxis::InputAxis(const char* name) : InputAxis()
{
    SetName(name);
}

void InputAxis::SetName(const char* name)
{
    m_Name = name;
    // Lookups compare this hash before the text, so a name assigned without refreshing it would no
    // longer be found.
    nameHash = ComputeFNVHash(m_Name.c_str());
}

void InputAxis::MakeKeyAxis(int positive, int negative, int altPositive, int altNegative)
{
    positiveButton = positive;
    negativeButton = negative;
    altPositiveButton = altPositive;
    altNegativeButton = altNegative;
    type = kKeyOrButton;
    // Rates are per unit of deltaTime: at 3, a deltaTime of 0.1 moves the value by 0.3, so a held
    // key ramps up over several frames.
    gravity = 3.0f;
    sensitivity = 3.0f;
    snap = true;
}

void InputAxis::MakeButton(int positive, int altPositive)
{
    positiveButton = positive;
    altPositiveButton = altPositive;
    negativeButton = 0;
    altNegativeButton = 0;
    type = kKeyOrButton;
    // At 1000, a deltaTime of 0.001 or more takes the value from 0 to its limit, or back to 0, in
    // a single update, so a button has no visible ramp.
    gravity = 1000.0f;
    sensitivity = 1000.0f;
    snap = false;
}

void InputAxis::MakeMouseAxis(int axisIndex)
{
    type = kMouseMovement;
    axis = axisIndex;
    dead = 0.0f;
    sensitivity = 0.1f;
}

void InputAxis::MakeJoystickAxis(int axisIndex)
{
    type = kJoystickAxis;
    axis = axisIndex;
    gravity = 0.0f;
    dead = 0.19f;
    sensitivity = 1.0f;
    snap = false;
    invert = false;
}

void InputAxis::ApplyGravity(float deltaTime)
{
    // Zero gravity leaves the value where it stood when the keys were released.
    if (gravity == 0.0f)
        return;
    if (value > 0.0f)
    {
        // The clamp stops a long frame from crossing zero: 0.02 with gravity 3 and deltaTime 0.016
        // gives 0.02 - 0.048 = -0.028, which becomes 0.
        value -= deltaTime * gravity;
        if (value < 0.0f)
            value = 0.0f;
    }
    else if (value < 0.0f)
    {
        value += deltaTime * gravity;
        if (value > 0.0f)
            value = 0.0f;
    }
}

void InputAxis::Update(const InputManager& input, float deltaTime)
{
    // The stored value is worked on un-inverted.
    if (invert)
        value = -value;

    switch (type)
    {
    case kJoystickAxis:
    {
        rawValue = input.GetJoystickAxis(joyNum, axis);
        // Scaled readings inside the dead zone give 0, and the rest are stretched so that the
        // output starts from 0 at its edge instead of jumping. With sensitivity 1 and dead 0.19, a
        // reading of 0.595 gives (0.595 - 0.19) / 0.81 = 0.5, and copysign restores the direction.
        const float scaled = sensitivity * rawValue;
        if (scaled > 1.0f)
            value = 1.0f;
        else if (scaled < -1.0f)
            value = -1.0f;
        else if (-dead < scaled && scaled < dead)
            value = 0.0f;
        else
            value = std::copysign((std::fabs(scaled) - dead) / (1.0f - dead), scaled);
        break;
    }
    case kMouseMovement:
    {
        float movement;
        // Index 2, used by the default scroll wheel axis, takes the default case, as does any
        // index other than 0, 1 and 3. The movement is already a per-frame amount, so deltaTime
        // plays no part and the result is not clamped.
        switch (axis)
        {
        case 0: movement = input.mouseDelta.x; break;
        case 1: movement = input.mouseDelta.y; break;
        case 3: movement = input.mouseScrollDelta.x; break;
        default: movement = input.mouseScrollDelta.y; break;
        }
        rawValue = movement;
        value = sensitivity * movement;
        break;
    }
    case kKeyOrButton:
    {
        const bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
        const bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
        rawValue = 0.0f;
        // Opposite keys together read as raw 0, but value stays frozen: neither sensitivity nor
        // gravity is applied.
        if (positive && negative)
            break;
        if (positive)
        {
            // With snap a reversal only brings the value to 0; the new direction starts next frame.
            if (snap && value < 0.0f)
            {
                value = 0.0f;
            }
            else
            {
                value += deltaTime * sensitivity;
                // Without snap, gravity helps the reversal while the value is still on the far
                // side. From -0.5 with both rates 3 and deltaTime 0.1: -0.5 + 0.3 = -0.2, still
                // negative, so another 0.3 gives 0.1.
                if (value < 0.0f)
                    value += deltaTime * gravity;
            }
            value = std::fmin(value, 1.0f);
            rawValue = 1.0f;
        }
        else if (negative)
        {
            if (snap && value > 0.0f)
            {
                value = 0.0f;
            }
            else
            {
                // Mirrors the positive branch, with gravity helping while the value is still above
                // 0 and the limit at -1.
                value -= deltaTime * sensitivity;
                if (value > 0.0f)
                    value -= deltaTime * gravity;
            }
            value = std::fmax(value, -1.0f);
            rawValue = -1.0f;
        }
        else
        {
            ApplyGravity(deltaTime);
        }
        break;
    }
    default:
        break;
    }

    // Key axes build on the value of the previous frame, so it is turned back to its inverted form
    // here, undoing the flip at the top. The cases above write rawValue afresh and un-inverted, so
    // it is flipped only once.
    if (invert)
    {
        value = -value;
        rawValue = -rawValue;
    }
}

// InputManager -----------------------------------------------------------------------------------

InputManager::InputManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    MakeDefaultAxes();
}

void InputManager::CheckConsistency()
{
    Super::CheckConsistency();
    ResetInputAxes();
}

void InputManager::Reset()
{
    Super::Reset();
    // MakeDefaultAxes appends, so the list has to be emptied first or the old rows would remain in
    // front of the new ones.
    m_Axes.clear();
    compositionString.clear();
    MakeDefaultAxes();
}

void InputManager::InitializeClass()
{
    BuildKeyNameMap();
}

void InputManager::CleanupClass()
{
    DestroyKeyNameMap();
}

void InputManager::MakeDefaultAxes()
{
    const auto key = [](const char* name) { return StringToKey(name); };
    const auto keyAxis = [this, &key](const char* name, const char* positive, const char* negative,
                                      const char* altPositive, const char* altNegative) {
        InputAxis axis(name);
        axis.MakeKeyAxis(key(positive), key(negative), key(altPositive), key(altNegative));
        m_Axes.push_back(axis);
    };
    const auto button = [this, &key](const char* name, const char* positive, const char* altPositive) {
        InputAxis axis(name);
        axis.MakeButton(key(positive), key(altPositive));
        m_Axes.push_back(axis);
    };
    const auto mouseAxis = [this](const char* name, int axisIndex) {
        InputAxis axis(name);
        axis.MakeMouseAxis(axisIndex);
        m_Axes.push_back(axis);
    };
    const auto joystickAxis = [this](const char* name, int axisIndex, bool invert) {
        InputAxis axis(name);
        axis.MakeJoystickAxis(axisIndex);
        axis.invert = invert;
        m_Axes.push_back(axis);
    };

    // Names may repeat: "Horizontal" is both a key axis and a joystick axis, and GetAxisRaw
    // returns whichever is further from 0.
    keyAxis("Horizontal", "right", "left", "d", "a");
    keyAxis("Vertical", "up", "down", "w", "s");
    button("Fire1", "left ctrl", "mouse 0");
    button("Fire2", "left alt", "mouse 1");
    button("Fire3", "left shift", "mouse 2");
    button("Jump", "space", "");
    mouseAxis("Mouse X", 0);
    mouseAxis("Mouse Y", 1);
    mouseAxis("Mouse ScrollWheel", 2);
    // joyNum stays 0 in the joystick rows, so they read the combined row that ProcessInput fills.
    // The vertical one is inverted: a reading of -1 gives 1.
    joystickAxis("Horizontal", 0, false);
    joystickAxis("Vertical", 1, true);
    button("Fire1", "joystick button 0", "");
    button("Fire2", "joystick button 1", "");
    button("Fire3", "joystick button 2", "");
    button("Jump", "joystick button 3", "");
    AddUIAxes();
}

void InputManager::AddUIAxes()
{
    // A button axis holds two positive keys, so the four inputs of "Submit" need two rows.
    const char* const rows[3][3] = {
        {"Submit", "return", "joystick button 0"},
        {"Submit", "enter", "space"},
        {"Cancel", "escape", "joystick button 1"},
    };
    for (const auto& row : rows)
    {
        InputAxis axis(row[0]);
        axis.MakeButton(StringToKey(row[1]), StringToKey(row[2]));
        m_Axes.push_back(axis);
    }
}

bool InputManager::GetKey(int keyCode) const
{
    if (!IsKeyCodeInRange(keyCode))
        return false;
    const uint32_t bit = static_cast<uint32_t>(keyCode);
    // The second test catches a tap: a key pressed and released between two frames is no longer
    // held, yet counts as down until EndFrame.
    return keysHeld.Test(bit) || keysDownThisFrame.Test(bit);
}

bool InputManager::GetKeyDown(int keyCode) const
{
    return IsKeyCodeInRange(keyCode) && keysDownThisFrame.Test(static_cast<uint32_t>(keyCode));
}

bool InputManager::GetKeyUp(int keyCode) const
{
    return IsKeyCodeInRange(keyCode) && keysUpThisFrame.Test(static_cast<uint32_t>(keyCode));
}

void InputManager::SetKeyState(int keyCode, bool down)
{
    if (!IsKeyCodeInRange(keyCode))
        return;
    const uint32_t bit = static_cast<uint32_t>(keyCode);
    if (down)
    {
        // The held bit is tested before it changes, here and in the release branch; updating it
        // first would hide the transition and lose the edge.
        if (!keysHeld.Test(bit))
            keysDownThisFrame.Set(bit);
        keysHeld.Set(bit);
    }
    else
    {
        if (keysHeld.Test(bit))
            keysUpThisFrame.Set(bit);
        keysHeld.Clear(bit);
    }
}

void InputManager::SetJoystickAxis(int joystick, int axisIndex, float value)
{
    // A value written to row 0 lasts only until the next ProcessInput, which rebuilds that row.
    if (IsJoystickCellInRange(joystick, axisIndex))
        joystickAxes[joystick][axisIndex] = value;
}

float InputManager::GetJoystickAxis(int joystick, int axisIndex) const
{
    return IsJoystickCellInRange(joystick, axisIndex) ? joystickAxes[joystick][axisIndex] : 0.0f;
}

void InputManager::ProcessInput()
{
    const TimeManager* time = GetTimeManagerPtr();
    // With a delta of 0 key axes do not ramp, while mouse and joystick axes still update, since
    // they ignore deltaTime.
    ProcessInput(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

void InputManager::ProcessInput(float deltaTime)
{
    // Row 0 holds, per axis, the value of largest magnitude over the joysticks; the lowest wins ties.
    float* combined = joystickAxes[0];
    // Starting from 0 matters because last frame's larger value would otherwise win over the
    // current readings.
    for (int axisIndex = 0; axisIndex < kJoystickAxisCount; ++axisIndex)
        combined[axisIndex] = 0.0f;
    for (int row = 1; row < kJoystickRowCount; ++row)
    {
        for (int axisIndex = 0; axisIndex < kJoystickAxisCount; ++axisIndex)
        {
            // Magnitudes are compared but the signed value is kept: readings of 0.4 and -0.7
            // combine to -0.7.
            if (std::fabs(joystickAxes[row][axisIndex]) > std::fabs(combined[axisIndex]))
                combined[axisIndex] = joystickAxes[row][axisIndex];
        }
    }
    // Has to follow the combining pass, because axes with joyNum 0 read row 0.
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, deltaTime);
}

void InputManager::EndFrame()
{
    // Only the edges go; keysHeld and the joystick values carry over, so a key kept down still
    // reads as held next frame.
    keysDownThisFrame.ClearAll();
    keysUpThisFrame.ClearAll();
    mouseDelta = Vector2f(0.0f, 0.0f);
    mouseScrollDelta = Vector2f(0.0f, 0.0f);
}

void InputManager::ResetInputAxes()
{
    for (InputAxis& axis : m_Axes)
    {
        axis.value = 0.0f;
        axis.rawValue = 0.0f;
    }
    // Held keys are dropped without setting released bits, so GetKeyUp reports nothing for them. A
    // later release of such a key is also silent, and a repeated press report counts as a new
    // press.
    keysHeld.ClearAll();
    keysDownThisFrame.ClearAll();
    keysUpThisFrame.ClearAll();
    for (auto& row : joystickAxes)
        for (float& cell : row)
            cell = 0.0f;
    mouseDelta = Vector2f(0.0f, 0.0f);
    mouseScrollDelta = Vector2f(0.0f, 0.0f);
}

float InputManager::GetAxisRaw(const std::string& name) const
{
    const uint32_t hash = ComputeFNVHash(name.c_str());
    float best = 0.0f;
    for (const InputAxis& axis : m_Axes)
    {
        // The hash rejects other names cheaply; the text comparison then rules out two names that
        // share a hash.
        if (axis.GetNameHash() != hash || axis.GetName() != name.c_str())
            continue;
        const float candidate = axis.GetRawOrValue();
        if (std::fabs(candidate) > std::fabs(best))
            best = candidate;
    }
    return best;
}

bool InputManager::GetButtonDown(const std::string& name) const
{
    const uint32_t hash = ComputeFNVHash(name.c_str());
    bool down = false;
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.GetNameHash() != hash || axis.GetName() != name.c_str() || axis.type != InputAxis::kKeyOrButton)
            continue;
        // Negative keys count as well as positive ones. The edge bits last until EndFrame, so
        // every call within the frame gives the same answer.
        down = down || GetKeyDown(axis.positiveButton) || GetKeyDown(axis.negativeButton) ||
               GetKeyDown(axis.altPositiveButton) || GetKeyDown(axis.altNegativeButton);
    }
    return down;
}

InputManager* GetInputManagerPtr()
{
    return ObjectCast<InputManager>(GetManagerFromSlot(kInputManagerSlot));
}

InputManager& GetInputManager()
{
    // Dereferences without a test, so the manager must already exist; code that may run earlier
    // uses GetInputManagerPtr and checks for null.
    return *GetInputManagerPtr();
}

void RegisterClassCallbacks_InputManager()
{
    // Hands over InitializeClass and CleanupClass, which build and destroy the key-name map.
    RegisterClassCallbacks(InputManager::kClassID, &RegisterObjectClass<InputManager>, &InputManager::InitializeClass,
                           nullptr, &InputManager::CleanupClass);
}
