/*
 * Runs one process-wide keyboard input that is either a text view or a text field inside a
 * toolbar. SetKeyboardParams chooses and fills the control, then Show adds it to the main view
 * still hidden and gives it the focus. The system keyboard's notifications later supply the frame,
 * and PositionInput places the control and reveals it unless hiding was requested. Done, Cancel
 * and the return key all end in Hide, which drops the focus and marks the input done. The hide
 * request lives in globals, so it can be set before an instance exists.
 */
#include "Platform/Shell/KeyboardDelegate.h"

#include <cmath>
#include <cstdio>
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/DeviceInformation.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/Screen.h"
#include "Platform/Shell/ShellAssertion.h"

namespace plat
{
namespace
{
constexpr const char* kAssertionSource = "Classes/UI/Keyboard";
constexpr const char* kDoneTitle = "Done";
constexpr const char* kCancelTitle = "Cancel";

KeyboardDelegate* g_Instance = nullptr;
// The process-wide hide-input request and whether it changed since the keyboard applied it.
bool g_HideInputRequest = false;
bool g_HideInputChanged = false;

void KeyboardAssertionFailed(const char* message)
{
    ReportShellAssertion(message, kAssertionSource);
}

// The keyboard's end frame of a notification.
bool KeyboardEndFrame(const Notification& notification, View::Frame& frame)
{
    const PropertyValue* end = notification.userInfo.Find(kKeyboardFrameEndKey);
    // Without an end frame dictionary the caller's frame is left untouched; a single missing field
    // counts as 0.
    if (end == nullptr || !end->IsDictionary())
        return false;
    auto field = [end](const char* key) {
        const PropertyValue* value = end->Find(key);
        return value != nullptr ? float(value->AsReal()) : 0.0f;
    };
    frame = View::Frame{field("x"), field("y"), field("width"), field("height")};
    return true;
}

// The status bar's height in points: none when the app hides it.
float StatusBarHeight()
{
    return Bundle::Main().GetInfoValue("UIStatusBarHidden").AsBool() ? 0.0f : 20.0f;
}

// Keyboards with a return key may hide their input: default, ASCII-capable, numbers and
// punctuation, URL and e-mail address.
bool HasReturnKey(int64_t keyboardType)
{
    // The return key matters because a hidden input takes its toolbar's Done button off the screen
    // with it, and the key is then what ends a one-line input.
    return keyboardType == 0 || keyboardType == 1 || keyboardType == 2 || keyboardType == 3 || keyboardType == 7;
}
} // namespace

float MultilineInputHeight(float dpi)
{
    return dpi > 300.0f ? 75.0f : 100.0f;
}

void KeyboardDelegate::Initialize()
{
    if (g_Instance != nullptr)
    {
        KeyboardAssertionFailed("[KeyboardDelegate Initialize] called after creating keyboard");
        return;
    }
    // The result is not lost: the constructor stores the new object in g_Instance, and the
    // destructor clears it again.
    new KeyboardDelegate();
}

KeyboardDelegate& KeyboardDelegate::Instance()
{
    if (g_Instance == nullptr)
        new KeyboardDelegate();
    return *g_Instance;
}

KeyboardDelegate* KeyboardDelegate::Existing()
{
    return g_Instance;
}

void KeyboardDelegate::StartReorientation()
{
    if (g_Instance == nullptr || !g_Instance->_active)
        return;
    // One transaction: the desktop draws no animations, so the steps simply follow each other.
    g_Instance->HideUI();
    // FinishReorientation tests this flag and not _active, because giving up the focus in HideUI
    // can lead to KeyboardWillHide, which may clear _active.
    g_Instance->_rotating = true;
}

void KeyboardDelegate::FinishReorientation()
{
    if (g_Instance == nullptr || !g_Instance->_rotating)
        return;
    g_Instance->ShowUI();
    g_Instance->_rotating = false;
}

void KeyboardDelegate::RequestInputHidden(bool hidden)
{
    g_HideInputRequest = hidden;
    g_HideInputChanged = true;
    // With no active keyboard the request just waits in the globals, and SetKeyboardParams reads
    // it for the next input.
    if (g_Instance != nullptr && g_Instance->_active)
        g_Instance->UpdateInputHidden();
}

bool KeyboardDelegate::GetInputHiddenRequest()
{
    return g_HideInputRequest;
}

void KeyboardDelegate::DestroyForTesting()
{
    delete g_Instance;
    g_HideInputRequest = false;
    g_HideInputChanged = false;
}

KeyboardDelegate::KeyboardDelegate()
{
    if (g_Instance != nullptr)
    {
        KeyboardAssertionFailed("You can have only one instance of KeyboardDelegate");
        return;
    }
    g_Instance = this;

    textView = std::make_shared<TextView>("KeyboardTextView", View::Frame{0, 480, 480, 30});
    textView->SetFontSize(18.0f);
    textView->SetHidden(true);

    textField = std::make_shared<TextField>("KeyboardTextField", View::Frame{0, 0, 120, 30});
    textField->SetBorderStyle(kBorderStyleRoundedRect);
    textField->SetFontSize(20.0f);
    textField->SetClearButtonMode(kClearButtonWhileEditing);
    textField->SetShouldReturn([this](TextField& field) { return TextFieldShouldReturn(field); });

    viewToolbar = std::make_shared<Toolbar>("KeyboardViewToolbar", View::Frame{0, 160, 320, 64});
    viewToolbar->SetItems({{kDoneTitle, nullptr, [this] { TextInputDone(); }},
                           {kCancelTitle, nullptr, [this] { TextInputCancel(); }}});
    textView->SetInputAccessoryView(viewToolbar);

    // The field is an item of this toolbar. For one-line input the toolbar is therefore the view
    // that is added, placed and removed, while the field holds the focus and the text.
    fieldToolbar = std::make_shared<Toolbar>("KeyboardFieldToolbar", View::Frame{0, 160, 320, 64});
    fieldToolbar->SetItems({{std::string(), textField, nullptr},
                            {kDoneTitle, nullptr, [this] { TextInputDone(); }},
                            {kCancelTitle, nullptr, [this] { TextInputCancel(); }}});

    RegisterTouchViewWithEngine(viewToolbar, 0);
    RegisterTouchViewWithEngine(fieldToolbar, 0);

    NotificationCenter& center = NotificationCenter::Default();
    center.AddObserver(this, kKeyboardDidShowNotification, [this](const Notification& n) { KeyboardDidShow(n); });
    center.AddObserver(this, kKeyboardWillHideNotification, [this](const Notification& n) { KeyboardWillHide(n); });
    center.AddObserver(this, kKeyboardDidChangeFrameNotification,
                       [this](const Notification& n) { KeyboardDidChangeFrame(n); });
}

KeyboardDelegate::~KeyboardDelegate()
{
    // An instance refused by the constructor returned before it made controls or observers, so it
    // has nothing to undo and must leave the registered one in place.
    if (g_Instance != this)
        return;
    // Observers go first, so that a hide notification caused by the resign below does not call
    // into an object being destroyed.
    NotificationCenter::Default().RemoveObserver(this);
    // Going away without notifying anyone: the input leaves the screen and the focus.
    g_Instance = nullptr;
    if (inputView)
        inputView->ResignFirstResponder();
    if (editView)
        editView->RemoveFromSuperview();
}

void KeyboardDelegate::SetKeyboardParams(const KeyboardShowParam& param)
{
    // Hide must run before the members change, since it acts on the current inputView and
    // editView. It also sets _done, which is why the state flags are reset only at the end.
    if (_active)
        Hide();
    initialText = param.text != nullptr ? param.text : "";
    _multiline = param.multiline;
    keyboardType = param.keyboardType;

    TextInput* input = nullptr;
    if (_multiline)
    {
        textView->SetText(initialText);
        input = textView.get();
        textView->SetInputAccessoryView(viewToolbar);
        inputView = textView;
        editView = textView;
    }
    else
    {
        textField->SetPlaceholder(param.placeholder != nullptr ? param.placeholder : "");
        textField->SetText(initialText);
        input = textField.get();
        inputView = textField;
        editView = fieldToolbar;
    }
    input->SetKeyboardType(param.keyboardType);
    input->SetAutocorrectionType(param.autocorrectionType);
    input->SetSecureTextEntry(param.secure);
    input->SetKeyboardAppearance(param.keyboardAppearance);

    // Depends on keyboardType, which has to be assigned by now: the same request hides a default
    // keyboard's input (0) but not that of type 4, which is not among the return-key types.
    ShouldHideInput(g_HideInputRequest);
    _done = false;
    _canceled = false;
    _active = true;
}

void KeyboardDelegate::Show()
{
    ShowUI();
}

void KeyboardDelegate::Hide()
{
    HideUI();
    _done = true;
}

void KeyboardDelegate::ShowUI()
{
    if (!editView || !inputView)
        return;
    // Stays hidden until the keyboard's frame is known, so the input does not appear at a stale
    // position; UpdateInputHidden, called from PositionInput, decides whether it is revealed.
    editView->SetHidden(true);
    if (std::shared_ptr<View> root = GetKeyboardMainView())
        root->AddSubview(editView);
    inputView->BecomeFirstResponder();
}

void KeyboardDelegate::HideUI()
{
    if (inputView)
        inputView->ResignFirstResponder();
    if (editView)
    {
        editView->RemoveFromSuperview();
        editView->SetHidden(true);
    }
}

void KeyboardDelegate::SystemHideKeyboard()
{
    const TextInput* responder = GetFirstResponder();
    // Stays active only if the focused input is the edit view itself, which can hold for the text
    // view alone. For one-line input the edit view is the toolbar, not an input, so this yields
    // false even while the field has the focus.
    _active = editView != nullptr && responder != nullptr && static_cast<const View*>(responder) == editView.get();
    if (editView)
        editView->SetHidden(true);
}

void KeyboardDelegate::UpdateInputHidden()
{
    // The request is taken over only when marked changed; otherwise _inputHidden keeps its value
    // and is simply applied to the views again.
    if (g_HideInputChanged)
    {
        ShouldHideInput(g_HideInputRequest);
        g_HideInputChanged = false;
    }
    textField->SetReturnKeyType(_inputHidden ? kReturnKeyDone : kReturnKeyDefault);
    if (editView)
        editView->SetHidden(_inputHidden);
    if (inputView)
        inputView->SetHidden(_inputHidden);
}

void KeyboardDelegate::PositionInput(const View::Frame& keyboardRect, float x, float y)
{
    if (_multiline)
    {
        textView->SetFrame(View::Frame{0, y - 48.0f, keyboardRect.width, MultilineInputHeight(OrlenDeviceDPI())});
    }
    else
    {
        // With the keyboard's top at 264 and a 20-point status bar, the toolbar starts at 264 - 48
        // - 20 = 196. At a keyboard width of 480 the field gets 480 - 54 - 100 = 326 points,
        // keeping its own position and height.
        const float statusBar = std::trunc(StatusBarHeight());
        fieldToolbar->SetFrame(View::Frame{0, y - 48.0f - statusBar, keyboardRect.width, 48.0f});
        View::Frame field = textField->GetFrame();
        field.width = keyboardRect.width - 54.0f - 100.0f;
        textField->SetFrame(field);
    }
    UpdateInputHidden();
}

TextInput& KeyboardDelegate::CurrentInput() const
{
    if (_multiline)
        return *textView;
    return *textField;
}

std::string KeyboardDelegate::GetText() const
{
    // After a cancel the text given to SetKeyboardParams is answered, though the control still
    // holds what was typed.
    return _canceled ? initialText : CurrentInput().GetText();
}

void KeyboardDelegate::SetText(const std::string& text)
{
    TextInput& input = CurrentInput();
    // True for 7.x systems only: 7.1 passes both tests, 8.0 fails the second. There the text is
    // first inserted over a full selection, and the plain assignment follows on every system.
    if (IsSystemVersionAtLeast("7.0") && !IsSystemVersionAtLeast("8.0"))
        SetTextWorkaround(input, text);
    input.SetText(text);
}

void KeyboardDelegate::SetTextWorkaround(TextInput& input, const std::string& text)
{
    input.SelectAll();
    input.InsertText(text);
}

void KeyboardDelegate::ShouldHideInput(bool hide)
{
    _inputHidden = hide && HasReturnKey(keyboardType);
}

bool KeyboardDelegate::TextFieldShouldReturn(TextField&)
{
    Hide();
    return true;
}

void KeyboardDelegate::TextInputDone()
{
    Hide();
}

void KeyboardDelegate::TextInputCancel()
{
    // Set before Hide so that the input is already known as cancelled when it becomes done; a
    // cancelled input reports both states.
    _canceled = true;
    Hide();
}

void KeyboardDelegate::KeyboardDidShow(const Notification& notification)
{
    View::Frame end;
    if (!KeyboardEndFrame(notification, end) || !inputView)
        return;
    const std::shared_ptr<View> root = GetKeyboardMainView();
    // The notification's frame is in window coordinates, while the input is placed as a child of
    // the main view. Without a main view the frame is used unconverted.
    const View::Frame frame = root ? root->ConvertFromWindow(end) : end;
    PositionInput(frame, frame.x, frame.y);
    _active = true;
}

void KeyboardDelegate::KeyboardWillHide(const Notification&)
{
    SystemHideKeyboard();
}

void KeyboardDelegate::KeyboardDidChangeFrame(const Notification& notification)
{
    // Assumed active for any frame change; SystemHideKeyboard below works the flag out again if
    // the keyboard has in fact left.
    _active = true;
    View::Frame end{0, 0, 0, 0};
    KeyboardEndFrame(notification, end);
    const std::shared_ptr<View> root = GetKeyboardMainView();
    const View::Frame frame = root ? root->ConvertFromWindow(end) : end;
    const float rootHeight = root ? root->GetFrame().height : Screen::Main().GetBoundsHeight();
    // A top edge at or below the main view's bottom means the keyboard is off the screen: in a
    // view 480 points high, 480 hides the input and 264 places it.
    if (frame.y >= rootHeight)
        SystemHideKeyboard();
    else
        PositionInput(frame, frame.x, frame.y);
}
}
