#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "Platform/Shell/ShellKeyboard.h"
#include "Platform/Shell/TextInput.h"

namespace plat
{
struct Notification;

// The multi-line input's height at a screen density: 75 points above 300 dots per inch, else 100.
float MultilineInputHeight(float dpi);

// The app's one keyboard: a one-line text field on a toolbar above the system keyboard, or a
// multi-line text view, each with Done and Cancel. It follows the system keyboard's show, hide and
// frame-change notifications, keeps its input just above the keyboard, and answers the text and
// the active, done and cancelled states. Main thread only.
class KeyboardDelegate
{
public:
    // Made once by the app's start-up after the user interface exists; an instance made before
    // (through Instance) fails an assertion.
    static void Initialize();
    // Made on first use.
    static KeyboardDelegate& Instance();
    // Null until made.
    static KeyboardDelegate* Existing();
    // Around an interface rotation: an active keyboard takes its input away and brings it back.
    static void StartReorientation();
    static void FinishReorientation();
    // The process-wide hide-input request, marked changed; a keyboard that is up applies it at once.
    static void RequestInputHidden(bool hidden);
    static bool GetInputHiddenRequest();
    // Back to no keyboard and no hide-input request.
    static void DestroyForTesting();

    // There is one: a second fails an assertion and stays out of the process's place.
    KeyboardDelegate();
    ~KeyboardDelegate();
    KeyboardDelegate(const KeyboardDelegate&) = delete;
    KeyboardDelegate& operator=(const KeyboardDelegate&) = delete;

    void SetKeyboardParams(const KeyboardShowParam& param);
    void Show();
    void Hide();
    void ShowUI();
    void HideUI();
    void SystemHideKeyboard();
    void UpdateInputHidden();
    void PositionInput(const View::Frame& keyboardRect, float x, float y);
    std::string GetText() const;
    void SetText(const std::string& text);
    void SetTextWorkaround(TextInput& input, const std::string& text);
    void ShouldHideInput(bool hide);

    // The controls' and the system's callbacks.
    bool TextFieldShouldReturn(TextField& field);
    void TextInputDone();
    void TextInputCancel();
    void KeyboardDidShow(const Notification& notification);
    void KeyboardWillHide(const Notification& notification);
    void KeyboardDidChangeFrame(const Notification& notification);

    bool IsActive() const { return _active; }
    bool IsDone() const { return _done; }
    bool WasCanceled() const { return _canceled; }
    bool IsMultiline() const { return _multiline; }
    bool IsInputHidden() const { return _inputHidden; }

    const std::shared_ptr<TextView>& GetTextView() const { return textView; }
    const std::shared_ptr<TextField>& GetTextField() const { return textField; }
    const std::shared_ptr<Toolbar>& GetViewToolbar() const { return viewToolbar; }
    const std::shared_ptr<Toolbar>& GetFieldToolbar() const { return fieldToolbar; }
    TextInput* GetInputView() const { return inputView.get(); }
    View* GetEditView() const { return editView.get(); }

private:
    TextInput& CurrentInput() const;

    std::shared_ptr<TextView> textView;
    std::shared_ptr<TextField> textField;
    std::shared_ptr<Toolbar> viewToolbar;
    std::shared_ptr<Toolbar> fieldToolbar;
    std::shared_ptr<TextInput> inputView;
    std::shared_ptr<View> editView;
    std::string initialText;
    int64_t keyboardType = 0;
    bool _multiline = false;
    bool _inputHidden = false;
    bool _active = false;
    bool _done = false;
    bool _canceled = false;
    bool _rotating = false;
};
}
