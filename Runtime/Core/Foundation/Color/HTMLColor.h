#pragma once
#include <string_view>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"

// Parses "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits of either case) or one of the 22
// colour names of rich text and style sheets (ASCII case ignored). The output is set to opaque
// white first, so a failed parse leaves white; alpha is 255 unless the text gives it.
bool ParseHTMLColor(std::string_view text, ColorRGBA32& color);
