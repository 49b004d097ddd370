#pragma once
#include "Platform/Shell/ShellKeyboard.h"

namespace plat
{
// What the stand-in keyboard (ShellKeyboardStandIn.cpp) has been told, for tests; the user's side
// (finishing or cancelling input, the repaint) is driven by the test.
struct ShellKeyboardStandInState
{
    bool exists = false;
    ShellKeyboardParams params;
    int paramsCalls = 0;
    bool active = false;
    bool done = false;
    bool canceled = false;
    bool inputHidden = false;
    bool inputHiddenSetExplicitly = false;
    int inputFieldUpdates = 0;
    bool requested = false;
    std::string text;
};

ShellKeyboardStandInState GetShellKeyboardStandInState();
// Back to no keyboard and nothing recorded.
void ResetShellKeyboardStandIn();
// The user's answer as the keyboard reports it; an ended input takes the keyboard away.
void SetShellKeyboardStandInResult(bool done, bool canceled);
// The shell's repaint: a requested keyboard is shown and the request cleared.
void ShowRequestedShellKeyboardStandIn();
}
