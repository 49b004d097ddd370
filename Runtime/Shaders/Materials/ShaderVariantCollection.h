#pragma once
#include <map>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

class Shader;

// A list of shader variants to compile before the first frame: per shader, the keyword sets and
// pass types its passes will be used with. No class of this name is registered in this program,
// so collections are made in code; graphics start-up warms up those the graphics settings name.
class ShaderVariantCollection
{
public:
    struct Variant
    {
        ShaderKeywordSet keywords;
        int32_t passType = 0; // a light mode, 0 to 11
    };
    std::map<PPtr<Shader>, std::vector<Variant>> shaders;

    // Applies every listed variant once and draws a triangle with it, which compiles its programs
    // on the device; once per collection. Main thread, inside or outside a device frame.
    static void WarmUp(ShaderVariantCollection& collection);
    bool IsWarmedUp() const { return m_WarmedUp; }

private:
    bool m_WarmedUp = false;
};
