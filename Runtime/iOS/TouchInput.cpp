#include "Runtime/iOS/TouchInput.h"
#include <algorithm>

namespace
{
TouchRecord gFrameTouches[kTouchTableCapacity];
int gFrameTouchCount = 0;
} // namespace

void PublishFrameTouches(const TouchRecord* records, int count)
{
    gFrameTouchCount = std::clamp(count, 0, kTouchTableCapacity);
    std::copy(records, records + gFrameTouchCount, gFrameTouches);
}

void ClearFrameTouches()
{
    gFrameTouchCount = 0;
}

int GetTouchCount()
{
    return gFrameTouchCount;
}

bool GetTouch(int index, ScriptTouch& out)
{
    if (index < 0 || index >= gFrameTouchCount)
        return false;
    out = gFrameTouches[index].value;
    return true;
}
