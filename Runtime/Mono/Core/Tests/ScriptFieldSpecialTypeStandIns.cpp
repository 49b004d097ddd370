#include "Runtime/Mono/Core/Tests/ScriptFieldSpecialTypeStandIns.h"
#include <memory>
#include <vector>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldSpecialTypes.h"

namespace
{
template<class Native>
std::vector<std::unique_ptr<Native>>& Natives()
{
    // A static in a template gives one list per Native type. It holds pointers rather than values,
    // so an address already handed out stays valid when the vector grows.
    static std::vector<std::unique_ptr<Native>> natives;
    return natives;
}

template<class Native>
void* CreateNative()
{
    Natives<Native>().push_back(std::make_unique<Native>());
    return Natives<Native>().back().get();
}
} // namespace

void RegisterSpecialTypeStandInCalls()
{
    RegisterScriptingInternalCall("OrlenTests.ScriptFields.Engine.AnimationCurve::Internal_Create",
                                  reinterpret_cast<const void*>(&CreateNative<AnimationCurve>));
    RegisterScriptingInternalCall("OrlenTests.ScriptFields.Engine.Gradient::Internal_Create",
                                  reinterpret_cast<const void*>(&CreateNative<GradientNEW>));
    RegisterScriptingInternalCall("OrlenTests.ScriptFields.Engine.RectOffset::Internal_Create",
                                  reinterpret_cast<const void*>(&CreateNative<RectOffset>));
    RegisterScriptingInternalCall("OrlenTests.ScriptFields.Engine.GUIStyle::Internal_Create",
                                  reinterpret_cast<const void*>(&CreateNative<GUIStyle>));
}

void ReleaseSpecialTypeStandInNatives()
{
    Natives<AnimationCurve>().clear();
    Natives<GradientNEW>().clear();
    Natives<RectOffset>().clear();
    Natives<GUIStyle>().clear();
}
