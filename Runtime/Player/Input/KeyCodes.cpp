/*
 * Lays out the name of every key code in a constant table and answers lookups in both directions.
 * Code to name reads the table directly and works at any time. Name to code goes through a heap
 * map filled from the same table, so it answers 0 before BuildKeyNameMap and again after
 * DestroyKeyNameMap. Building and destroying the map assert the main thread; the lookups take no
 * lock and check no thread.
 */
#include "Runtime/Player/Input/KeyCodes.h"
#include <map>
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

namespace
{
constexpr int kKeyNameCapacity = 24; // the longest name, "joystick 11 button 19", fits with room

// The table is built at compile time: the numbered names would be 400 literals otherwise.
struct KeyNameStorage
{
    // Zero-filled, so a code that no step below names keeps "".
    char names[kKeyCodeCount][kKeyNameCapacity] = {};
    const char* pointers[kKeyCodeCount] = {};
};

// Does no bounds check of its own. The table is evaluated at compile time, where a write past the
// 24 characters is an error that stops the build.
constexpr void CopyKeyName(char (&destination)[kKeyNameCapacity], const char* source)
{
    int length = 0;
    for (; source[length] != '\0'; ++length)
        destination[length] = source[length];
    destination[length] = '\0';
}

// Appends the decimal digits of a non-negative number at position; answers the new end.
constexpr int AppendKeyNameNumber(char (&destination)[kKeyNameCapacity], int position, int number)
{
    // Digits come out lowest first and are written back in reverse: 19 is collected as 9, 1 and
    // appended as "19". The do loop runs once even for 0, which gives "0" instead of nothing.
    char digits[8] = {};
    int count = 0;
    do
    {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    while (count > 0)
        destination[position++] = digits[--count];
    destination[position] = '\0';
    return position;
}

constexpr int AppendKeyNameText(char (&destination)[kKeyNameCapacity], int position, const char* text)
{
    for (; *text != '\0'; ++text)
        destination[position++] = *text;
    destination[position] = '\0';
    return position;
}

// Fills the names only and leaves the pointers null, because pointers into this local storage
// would not be valid for the object it is returned into. KeyNameTable sets them afterwards.
constexpr KeyNameStorage MakeKeyNameStorage()
{
    KeyNameStorage storage;
    auto& names = storage.names;
    // For these codes the code is the character itself, so 97 is named "a".
    const auto single = [&names](int code) {
        names[code][0] = static_cast<char>(code);
        names[code][1] = '\0';
    };
    CopyKeyName(names[8], "backspace");
    CopyKeyName(names[9], "tab");
    CopyKeyName(names[12], "clear");
    CopyKeyName(names[13], "return");
    CopyKeyName(names[19], "pause");
    CopyKeyName(names[27], "escape");
    CopyKeyName(names[32], "space");
    for (int code = 33; code <= 36; ++code)
        single(code);
    // 37 is left out, and so are 65 to 90: upper-case letters have no names of their own.
    for (int code = 38; code <= 64; ++code)
        single(code);
    for (int code = 91; code <= 122; ++code)
        single(code);
    CopyKeyName(names[127], "delete");
    // Runs from "world 0" at 160 to "world 95" at 255.
    for (int code = 160; code <= 255; ++code)
        AppendKeyNameNumber(names[code], AppendKeyNameText(names[code], 0, "world "), code - 160);
    for (int digit = 0; digit <= 9; ++digit)
    {
        const int end = AppendKeyNameNumber(names[256 + digit], AppendKeyNameText(names[256 + digit], 0, "["), digit);
        AppendKeyNameText(names[256 + digit], end, "]");
    }
    // The position in the list decides the code: "[.]" is 266, "up" is 273 and "page down" is 281.
    // An entry inserted in the middle would shift all the later ones.
    const char* const keypadAndNavigation[] = {"[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals", "up", "down",
                                               "right", "left", "insert", "home", "end", "page up", "page down"};
    for (int i = 0; i < 16; ++i)
        CopyKeyName(names[266 + i], keypadAndNavigation[i]);
    // "f1" is 282 and "f15" is 296; 297 to 299 stay unnamed.
    for (int function = 1; function <= 15; ++function)
        AppendKeyNameNumber(names[281 + function], AppendKeyNameText(names[281 + function], 0, "f"), function);
    // Covers 300 to 322, ending right before the first mouse button at 323.
    const char* const modifiersAndSystem[] = {
        "numlock", "caps lock", "scroll lock", "right shift", "left shift", "right ctrl", "left ctrl", "right alt",
        "left alt", "right cmd", "left cmd", "left super", "right super", "alt gr", "compose", "help",
        "print screen", "sys req", "break", "menu", "power", "euro", "undo"};
    for (int i = 0; i < 23; ++i)
        CopyKeyName(names[300 + i], modifiersAndSystem[i]);
    for (int button = 0; button < kMouseButtonKeyCount; ++button)
    {
        char(&name)[kKeyNameCapacity] = names[kFirstMouseButtonKey + button];
        AppendKeyNameNumber(name, AppendKeyNameText(name, 0, "mouse "), button);
    }
    for (int button = 0; button < kJoystickButtonCount; ++button)
    {
        char(&name)[kKeyNameCapacity] = names[kFirstAnyJoystickButtonKey + button];
        AppendKeyNameNumber(name, AppendKeyNameText(name, 0, "joystick button "), button);
    }
    for (int joystick = 1; joystick <= kNamedJoystickCount; ++joystick)
    {
        for (int button = 0; button < kJoystickButtonCount; ++button)
        {
            // The last name, "joystick 11 button 19", lands on 350 + 20 * 10 + 19 = 569, the
            // highest code of the table.
            char(&name)[kKeyNameCapacity] = names[kFirstJoystickButtonKey + kJoystickButtonCount * (joystick - 1) + button];
            int end = AppendKeyNameNumber(name, AppendKeyNameText(name, 0, "joystick "), joystick);
            AppendKeyNameNumber(name, AppendKeyNameText(name, end, " button "), button);
        }
    }
    return storage;
}

struct KeyNameTable
{
    KeyNameStorage storage = MakeKeyNameStorage();
    constexpr KeyNameTable()
    {
        for (int code = 0; code < kKeyCodeCount; ++code)
            storage.pointers[code] = storage.names[code];
    }
};

// constinit makes the build fail if the table cannot be computed at compile time, so it is ready
// before any dynamic initializer runs.
constinit const KeyNameTable gKeyNameTable;

using KeyNameMap = std::map<std::string, int, std::less<std::string>, StlAllocator<std::pair<const std::string, int>, kMemInput>>;
KeyNameMap* gKeyNameMap = nullptr;
} // namespace

const char* const* GetKeyCodeNames()
{
    return gKeyNameTable.storage.pointers;
}

void BuildKeyNameMap()
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (gKeyNameMap == nullptr)
        gKeyNameMap = new KeyNameMap();
    gKeyNameMap->clear();
    // Ascending, a later code replacing an earlier one of the same name (only "" repeats).
    for (int code = 0; code < kKeyCodeCount; ++code)
        (*gKeyNameMap)[gKeyNameTable.storage.pointers[code]] = code;
}

void DestroyKeyNameMap()
{
    ORLEN_ASSERT_MAIN_THREAD();
    delete gKeyNameMap;
    gKeyNameMap = nullptr;
}

bool IsKeyNameMapBuilt()
{
    return gKeyNameMap != nullptr;
}

int StringToKey(const std::string& name)
{
    // The empty name needs its own test: the map does hold "", with the last unnamed code, 299, as
    // its value.
    if (name.empty() || gKeyNameMap == nullptr)
        return 0;
    const auto found = gKeyNameMap->find(name);
    return found != gKeyNameMap->end() ? found->second : 0;
}

std::string KeyToString(int keyCode)
{
    if (keyCode < 0 || keyCode >= kKeyCodeCount)
        return std::string();
    return gKeyNameTable.storage.pointers[keyCode];
}
