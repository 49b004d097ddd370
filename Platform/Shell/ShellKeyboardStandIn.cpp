/*
 * Simulates the shell's keyboard with one recorded state that the keyboard calls write and tests
 * read or drive. Setting parameters brings the keyboard into existence; before that, showing,
 * hiding and setting text have no effect and the queries answer false or empty. A typical run sets
 * the parameters, marks the request, lets the test play the repaint, then ends the input with a
 * result.
 */
#include "Platform/Shell/ShellKeyboardStandIn.h"

#include <mutex>

// Stands in for the shell's keyboard delegate until the app shell's own keyboard lands: it keeps
// what it is told and answers from that.
namespace plat
{
namespace
{
// Guards the one state. KeyboardStandIn does not lock by itself, so its callers must hold this
// first; the mutex is not recursive, so a function holding it must not call another that takes it.
std::mutex& KeyboardStandInLock()
{
    static std::mutex lock;
    return lock;
}

ShellKeyboardStandInState& KeyboardStandIn()
{
    static ShellKeyboardStandInState state;
    return state;
}
} // namespace

void ShellKeyboardSetParams(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                            const std::string& text, const std::string& placeholder)
{
    std::lock_guard<std::mutex> guard(KeyboardStandInLock());
    ShellKeyboardStandInState& state = KeyboardStandIn();
    state.exists = true;
    state.params.keyboardType = keyboardType;
    state.params.autocorrectionType = autocorrection ? 0 : 1;
    state.params.keyboardAppearance = alert ? 1 : 0;
    state.params.multiline = multiline;
    state.params.secure = secure;
    state.params.text = text;
    state.params.placeholder = placeholder;
    // Counts every set-up, so a test can tell a repeated one with equal values from none.
    ++state.paramsCalls;
    // A new input starts: the text is the one given, nothing is finished yet.
    state.text = text;
    // Only the outcome is reset. active stays as it was, so a keyboard already up remains up with
    // the new text.
    state.done = false;
    state.canceled = false;
}

void ShellKeyboardShow()
{
    std::lock_guard<std::mutex> guard(KeyboardStandInLock());
    if (KeyboardStandIn().exists)
        KeyboardStandIn().active = true;
}

void ShellKeyboardHide()
{
    std::lock_guard<std::mutex> guard(KeyboardStandInLock());
    if (KeyboardStandIn().exists)
        KeyboardStandIn().active = false;
}

bool ShellKeyboardIsActive()
{
    std::lock_guard<std::mutex> guard(KeyboardStandInLock());
    return KeyboardStandIn().exists && KeyboardStandIn().active;
}

bool ShellKeyboardIsDone()
{
    std::lock_guard<std::mutex> guard(KeyboardStandInLock());
    return KeyboardStandIn().exists && KeyboardStandIn().done;
}

bool ShellKeyboardWasCanceled()
{
    std::lock_guard<std::mutex> guard(KeyboardStandInLock());
    return KeyboardStandIn().exists && KeyboardStandIn().canceled;
}

void ShellKeyboardSetText(const std::string& text)
{
    std::lock_guard<std::mutex> guard(KeyboardStandInLock());
    if (KeyboardStandIn().exists)
        KeyboardStandIn().text = text;
}

std::string ShellKeyboardGetText()
{
    std::lock_guard<std::mutex> guard(KeyboardStandInLock());
    return KeyboardStandIn().exists ? KeyboardStandIn().text : std::string();
}

void ShellKeyboardSetInputHidden(bool hidden)
{
    std::lock_guard<std::mutex> guard(KeyboardStandInLock());
    ShellKeyboardStandInState& state = KeyboardStandIn();
    // Recorded even before a keyboard exists, and kept when one is set up later.
    state.inputHidden = hidden;
    state.inputHiddenSetExplicitly = true;
    // Counts a call only while the keyboard is up, even if the value is unchanged: hiding twice
    // while active adds 2, while inactive 0.
    if (state.exists && state.active)
        ++state.inputFieldUpdates;
}

void SetKeyboardRequested()
{
    std::lock_guard<std::mutex> guard(KeyboardStandInLock());
    KeyboardStandIn().requested = true;
}

ShellKeyboardStandInState GetShellKeyboardStandInState()
{
    std::lock_guard<std::mutex> guard(KeyboardStandInLock());
    // Returns a copy taken under the lock, so a test's snapshot does not change with later calls.
    return KeyboardStandIn();
}

void ResetShellKeyboardStandIn()
{
    std::lock_guard<std::mutex> guard(KeyboardStandInLock());
    KeyboardStandIn() = ShellKeyboardStandInState();
}

void SetShellKeyboardStandInResult(bool done, bool canceled)
{
    std::lock_guard<std::mutex> guard(KeyboardStandInLock());
    ShellKeyboardStandInState& state = KeyboardStandIn();
    if (!state.exists)
        return;
    state.done = done;
    state.canceled = canceled;
    // With both false the keyboard keeps its current visibility, so a test can clear an earlier
    // result without hiding it.
    if (done || canceled)
        state.active = false;
}

void ShowRequestedShellKeyboardStandIn()
{
    std::lock_guard<std::mutex> guard(KeyboardStandInLock());
    ShellKeyboardStandInState& state = KeyboardStandIn();
    if (state.requested && state.exists)
        state.active = true;
    // Cleared even if no keyboard existed to show, so a request lasts for one repaint at most.
    state.requested = false;
}
}
