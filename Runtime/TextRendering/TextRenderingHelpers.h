#pragma once
#include <cmath>
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"

// Small pieces the glyph table, the text generator and its cache share.

// The frame the time manager counts; 0 without one.
inline int CurrentTextFrame()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

// Pixel-correct text lands on whole pixels.
inline float RoundIf(bool pixelCorrect, float value) { return pixelCorrect ? std::floor(value + 0.5f) : value; }
