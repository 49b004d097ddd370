#pragma once
#include <memory>
#include "Platform/Shell/Touch.h"
#include "Platform/Shell/View.h"

namespace plat
{
// One event of a finger on the window, at a point in the root view's points: a press (or a finger
// not yet made) makes the finger on the frontmost view under the point that takes touches (the
// root view when none does), which it keeps until it lifts; the point is recorded in that view's
// points and the view handles the event. The desktop's mouse and touch scripts come this way.
void DeliverWindowTouch(Window& window, std::shared_ptr<Touch>& finger, Touch::Phase phase, float x, float y,
                        double timestamp, int tapCount);
}
