#pragma once
#include <string>

// Every key, mouse button and joystick button has a code in 0 .. kKeyCodeCount - 1; most codes
// have a lower-case name. Stored input axes keep names, the input manager's key sets keep codes.
inline constexpr int kKeyCodeCount = 570;
inline constexpr int kFirstMouseButtonKey = 323;     // "mouse 0" .. "mouse 6"
inline constexpr int kMouseButtonKeyCount = 7;
inline constexpr int kFirstAnyJoystickButtonKey = 330; // "joystick button 0" .. "joystick button 19"
inline constexpr int kFirstJoystickButtonKey = 350;  // "joystick J button B" at 350 + 20 (J - 1) + B
inline constexpr int kJoystickButtonCount = 20;
inline constexpr int kNamedJoystickCount = 11;

// The name of each code, "" for codes without one. Constant for the process.
const char* const* GetKeyCodeNames();

// The name-to-code map behind StringToKey: built by the input manager's class start-up and
// destroyed by its cleanup. Building again replaces the map.
void BuildKeyNameMap();
void DestroyKeyNameMap();
bool IsKeyNameMapBuilt();

// 0 for "", for a name no code has (names are case-sensitive) and while the map is not built.
int StringToKey(const std::string& name);
// The code's name; "" for unnamed codes and for codes outside 0 .. 569.
std::string KeyToString(int keyCode);
