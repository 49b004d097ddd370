/*
 * Converts a touch's location between views by adding up frame origins along each superview chain;
 * a null view stands for the top of the chain.
 */
#include "Platform/Shell/Touch.h"
#include "Platform/Shell/View.h"

namespace plat
{
namespace
{
void TouchViewOriginInWindow(const View* view, float& x, float& y)
{
    x = 0.0f;
    y = 0.0f;
    for (const View* walk = view; walk != nullptr; walk = walk->GetSuperview())
    {
        x += walk->GetFrame().x;
        y += walk->GetFrame().y;
    }
}
}

void Touch::Convert(float ownX, float ownY, const View* view, float& x, float& y) const
{
    float fromX, fromY, toX, toY;
    TouchViewOriginInWindow(m_View.get(), fromX, fromY);
    TouchViewOriginInWindow(view, toX, toY);
    // With origins (10, 20) and (4, 5), the point (1, 1) becomes (7, 16).
    x = ownX + fromX - toX;
    y = ownY + fromY - toY;
}
}
