#include "Platform/Shell/TouchDelivery.h"

namespace plat
{
void DeliverWindowTouch(Window& window, std::shared_ptr<Touch>& finger, Touch::Phase phase, float x, float y,
                        double timestamp, int tapCount)
{
    const std::shared_ptr<View> root = window.GetRootView();
    if (!root)
        return;
    if (phase == Touch::kBegan || !finger)
    {
        std::shared_ptr<View> target;
        if (View* hit = root->HitTest(x, y))
            target = hit->weak_from_this().lock();
        finger = std::make_shared<Touch>(target ? target : root);
    }
    // The same touch object lives from the press to the release, as the engine keeps it by reference.
    const std::shared_ptr<Touch> touch = finger;
    const View::Frame origin = touch->GetView()->ConvertFromWindow(View::Frame{0, 0, 0, 0});
    const View::Frame rootOrigin = root->ConvertFromWindow(View::Frame{0, 0, 0, 0});
    touch->Record(phase, x + origin.x - rootOrigin.x, y + origin.y - rootOrigin.y, timestamp);
    touch->SetTapCount(tapCount > 0 ? tapCount : 1);
    if (phase == Touch::kEnded || phase == Touch::kCancelled)
        finger.reset();
    touch->GetView()->HandleTouches(phase, TouchList{touch});
}
}
