/*
 * Chooses a banner's frame from its ad type; the offered height never matters.
 */
#include "Platform/Shell/Advertising.h"

namespace plat
{
View::Frame AdBannerView::SizeThatFits(float width, float) const
{
    if (m_AdType == kAdTypeMediumRectangle)
        return Frame{0, 0, 300, 250};
    return Frame{0, 0, width, 50};
}
}
