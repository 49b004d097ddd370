/*
 * Keeps a tree of views in which a parent owns its subviews through shared pointers and a child
 * points back with a plain pointer. Adding, removing and destroying views keep both ends in step.
 * Subviews are stored back to front, an order that hit testing and reordering rely on. A window
 * passes its frames to a desktop window when it has one.
 */
#include "Platform/Shell/View.h"
#include <algorithm>
#include "Platform/Shell/Application.h"
#include "Platform/Shell/WindowLayer.h"

namespace plat
{
View::~View()
{
    for (const std::shared_ptr<View>& child : m_Subviews)
        child->m_Superview = nullptr;
}

void View::AddSubview(const std::shared_ptr<View>& view)
{
    if (!view || view.get() == this)
        return;
    const std::shared_ptr<View> keep = view; // removing it from its old parent drops that reference
    // This comes before the new parent is set because it clears m_Superview. Adding a view to its
    // current parent again just moves it to the front.
    keep->RemoveFromSuperview();
    keep->m_Superview = this;
    m_Subviews.push_back(keep);
}

View* View::HitTest(float x, float y)
{
    // The far edges are outside: a view 100 wide takes x from 0 to just under 100. Failing here
    // rules out the subviews too.
    if (m_Hidden || x < 0.0f || y < 0.0f || x >= m_Frame.width || y >= m_Frame.height)
        return nullptr;
    for (auto child = m_Subviews.rbegin(); child != m_Subviews.rend(); ++child)
        if (View* hit = (*child)->HitTest(x - (*child)->m_Frame.x, y - (*child)->m_Frame.y))
            return hit;
    return m_TouchHandler ? this : nullptr;
}

void View::BringSubviewToFront(const std::shared_ptr<View>& view)
{
    auto found = std::find(m_Subviews.begin(), m_Subviews.end(), view);
    if (found == m_Subviews.end())
        return;
    // With subviews A, B, C, bringing B to the front gives A, C, B.
    std::rotate(found, found + 1, m_Subviews.end());
}

namespace
{
bool g_AnimationsEnabled = true;
int g_AnimationTransactionDepth = 0;
} // namespace

bool View::AreAnimationsEnabled() { return g_AnimationsEnabled; }
void View::SetAnimationsEnabled(bool enabled) { g_AnimationsEnabled = enabled; }
void View::BeginAnimationTransaction() { ++g_AnimationTransactionDepth; }
void View::CommitAnimationTransaction()
{
    if (g_AnimationTransactionDepth > 0)
        --g_AnimationTransactionDepth;
}
int View::AnimationTransactionDepth() { return g_AnimationTransactionDepth; }

void View::RemoveFromSuperview()
{
    View* parent = m_Superview;
    if (parent == nullptr)
        return;
    // Cleared before the erase, which may drop the last reference and destroy this view.
    m_Superview = nullptr;
    std::erase_if(parent->m_Subviews, [this](const std::shared_ptr<View>& child) { return child.get() == this; });
}

// For a view at x 10 in a root view at x 5, a window x of 30 becomes 15.
View::Frame View::ConvertFromWindow(Frame rect) const
{
    // The window's own frame places it on the screen; its coordinates start at its origin.
    for (const View* view = this; view != nullptr && view->m_Superview != nullptr; view = view->m_Superview)
    {
        rect.x -= view->m_Frame.x;
        rect.y -= view->m_Frame.y;
    }
    return rect;
}

Window::~Window()
{
    // Another window may have become key since; it must stay so.
    if (Application::Shared().GetKeyWindow() == this)
        Application::Shared().SetKeyWindow(nullptr);
    CloseDesktopWindow(*this);
}

void Window::MakeKeyAndVisible()
{
    m_Visible = true;
    Application::Shared().SetKeyWindow(this);
    if (IsWindowLayerUp() && !HasDesktopWindow(*this))
        OpenDesktopWindow(*this, "Orlen");
}

void Window::PresentFrame(const uint8_t* rgba, int width, int height)
{
    if (HasDesktopWindow(*this))
        PresentFrameInDesktopWindow(*this, rgba, width, height);
}

bool Window::ShowsFrames() const
{
    return HasDesktopWindow(*this);
}

void Window::SetRootView(const std::shared_ptr<View>& view)
{
    if (m_RootView)
        m_RootView->RemoveFromSuperview();
    m_RootView = view;
    if (view)
        AddSubview(view);
}
}
