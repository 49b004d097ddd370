/*
 * Asks the tag manager for layer names and numbers, with a fixed answer while there is none.
 */
#include "Runtime/Mono/Core/Bindings/LayerMaskBindings.h"

#include <string_view>
#include "Runtime/Core/ObjectModel/Tags/TagManager.h"

ScriptingStringPtr LayerMask_CUSTOM_LayerToName(int layer)
{
    const TagManager* tags = GetTagManagerPtr();
    if (tags == nullptr)
        return NewScriptingString("");
    return NewScriptingString(ToStdString(tags->LayerToString(static_cast<uint32_t>(layer))).c_str());
}

int LayerMask_CUSTOM_NameToLayer(ScriptingStringArg layerName)
{
    const TagManager* tags = GetTagManagerPtr();
    if (tags == nullptr)
        return -1;
    // The view passed below points into this string, so it has to stay alive across the lookup.
    const std::string name = layerName.ToUtf8();
    return tags->StringToLayer(LabelledString(std::string_view(name)));
}
