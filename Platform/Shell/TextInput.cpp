/*
 * Keeps track of which text input has the focus and plays the system keyboard for it. The focus
 * and the keyboard's frame are shared by all inputs: gaining focus sets both and then posts
 * notifications, resigning clears both first and then posts. The editing methods change only the
 * input's own text and selection, whether or not it has the focus. The toolbar shows its items'
 * custom views as subviews and runs item actions by title.
 */
#include "Platform/Shell/TextInput.h"

#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/Screen.h"

namespace plat
{
namespace
{
// Not owned. An input clears it in its destructor, so it never points to a destroyed one.
TextInput* g_FirstResponder = nullptr;
// The sender of the keyboard's notifications.
const int g_SystemKeyboard = 0;

// The window the input is in; null when it is in none.
const Window* WindowOf(const View& view)
{
    // The walk starts at the superview, so the view itself is never taken for its own window.
    for (const View* above = view.GetSuperview(); above != nullptr; above = above->GetSuperview())
        if (const auto* window = dynamic_cast<const Window*>(above))
            return window;
    return nullptr;
}

// The keyboard along the bottom of the input's window (or the main screen), or just below it.
View::Frame KeyboardFrameFor(const View& input, bool onScreen)
{
    const Window* window = WindowOf(input);
    const float width = window != nullptr ? window->GetFrame().width : Screen::Main().GetBoundsWidth();
    const float height = window != nullptr ? window->GetFrame().height : Screen::Main().GetBoundsHeight();
    // In a window 480 high the keyboard's top is at 480 - 216 = 264 when shown and at 480, just
    // out of sight, when hidden.
    return View::Frame{0.0f, onScreen ? height - kSystemKeyboardHeight : height, width, kSystemKeyboardHeight};
}

void PostKeyboardNotification(const char* name, const View::Frame& end)
{
    PropertyValue::Dictionary frame{{"x", PropertyValue(double(end.x))},
                                    {"y", PropertyValue(double(end.y))},
                                    {"width", PropertyValue(double(end.width))},
                                    {"height", PropertyValue(double(end.height))}};
    // The sender is known by its address alone; the integer's value plays no part.
    NotificationCenter::Default().Post(name, &g_SystemKeyboard,
                                       PropertyValue(PropertyValue::Dictionary{{kKeyboardFrameEndKey, PropertyValue(frame)}}));
}

View::Frame g_KeyboardFrame{0, 0, 0, 0};
} // namespace

TextInput::~TextInput()
{
    if (g_FirstResponder == this)
        g_FirstResponder = nullptr;
}

bool TextInput::BecomeFirstResponder()
{
    if (g_FirstResponder == this)
        return true;
    // Read before the focus changes. When focus passes straight from one input to another the
    // keyboard is already up, so no frame change is posted, only the show.
    const bool keyboardWasDown = g_FirstResponder == nullptr;
    g_FirstResponder = this;
    m_AllSelected = false;
    // Stored before posting, so an observer that asks for the keyboard's frame gets the new one.
    g_KeyboardFrame = KeyboardFrameFor(*this, true);
    if (keyboardWasDown)
        PostKeyboardNotification(kKeyboardDidChangeFrameNotification, g_KeyboardFrame);
    PostKeyboardNotification(kKeyboardDidShowNotification, g_KeyboardFrame);
    return true;
}

void TextInput::ResignFirstResponder()
{
    // An input that has already lost the focus to another must not take the keyboard down.
    if (g_FirstResponder != this)
        return;
    g_FirstResponder = nullptr;
    const View::Frame below = KeyboardFrameFor(*this, false);
    g_KeyboardFrame = View::Frame{0, 0, 0, 0};
    PostKeyboardNotification(kKeyboardWillHideNotification, below);
    PostKeyboardNotification(kKeyboardDidChangeFrameNotification, below);
}

bool TextInput::IsFirstResponder() const
{
    return g_FirstResponder == this;
}

void TextInput::InsertText(const std::string& text)
{
    if (m_AllSelected)
        m_Text.clear();
    m_AllSelected = false;
    m_Text += text;
}

void TextInput::DeleteBackward()
{
    if (m_AllSelected)
    {
        m_Text.clear();
        m_AllSelected = false;
        return;
    }
    // Continuation bytes (10xxxxxx) go with the lead byte before them.
    while (!m_Text.empty())
    {
        const unsigned char last = static_cast<unsigned char>(m_Text.back());
        m_Text.pop_back();
        // For "é" (C3 A9), A9 masks to 80 and the loop goes on; C3 masks to C0 and ends it. An
        // ASCII byte ends it at once.
        if ((last & 0xC0) != 0x80)
            break;
    }
}

void TextField::PressReturn()
{
    if (m_ShouldReturn)
        m_ShouldReturn(*this);
}

void Toolbar::SetItems(std::vector<BarButtonItem> items)
{
    // Old views are detached while the old list still names them. A view found in both lists is
    // removed and then added again.
    for (const BarButtonItem& item : m_Items)
        if (item.customView)
            item.customView->RemoveFromSuperview();
    m_Items = std::move(items);
    for (const BarButtonItem& item : m_Items)
        if (item.customView)
            AddSubview(item.customView);
}

bool Toolbar::Press(const std::string& title) const
{
    for (const BarButtonItem& item : m_Items)
    {
        // An item without an action is passed over, so a later one with the same title can still
        // run.
        if (item.title == title && item.action)
        {
            item.action();
            return true;
        }
    }
    return false;
}

TextInput* GetFirstResponder()
{
    return g_FirstResponder;
}

View::Frame GetSystemKeyboardFrame()
{
    return g_KeyboardFrame;
}
}
