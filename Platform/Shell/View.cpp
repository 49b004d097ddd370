#include "Platform/Shell/View.h"
#include <algorithm>

namespace plat
{
void View::AddSubview(const std::shared_ptr<View>& view)
{
    if (!view || view.get() == this)
        return;
    const std::shared_ptr<View> keep = view; // removing it from its old parent drops that reference
    keep->RemoveFromSuperview();
    keep->m_Superview = this;
    m_Subviews.push_back(keep);
}

void View::RemoveFromSuperview()
{
    View* parent = m_Superview;
    if (parent == nullptr)
        return;
    m_Superview = nullptr;
    std::erase_if(parent->m_Subviews, [this](const std::shared_ptr<View>& child) { return child.get() == this; });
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
