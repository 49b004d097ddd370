/*
 * Implements the animator's script-facing calls by unwrapping the managed arguments and forwarding
 * to the native Animator. Trigger calls also turn the result flags into a log message tied to that
 * animator.
 */
#include "Runtime/Mono/ScriptBindings/AnimatorBindings.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Playables/RuntimeAnimatorController.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"

namespace
{
// The parameter errors a trigger by name reports; other results (done, no controller) are silent.
void ReportParameterResult(const Animator& animator, int32_t result, const std::string& name)
{
    // The result is tested as a set of bits, and at most one message is logged. Missing wins over
    // wrong type, and wrong type over curve control, so a result with the last two bits set
    // reports only the type.
    const char* format = nullptr;
    if ((result & AnimatorControllerPlayable::kParameterMissing) != 0)
        format = "Parameter '%s' does not exist.";
    else if ((result & AnimatorControllerPlayable::kParameterWrongType) != 0)
        format = "Parameter type '%s' does not match.";
    else if ((result & AnimatorControllerPlayable::kParameterDrivenByCurve) != 0)
        format = "Parameter '%s' is controlled by a curve.";
    if (format != nullptr)
        ErrorStringObject(Format(format, name.c_str()), animator.GetInstanceID());
}
} // namespace

ScriptingObjectPtr Animator_Get_Custom_PropRuntimeAnimatorController(ScriptingObjectArg<Animator> self)
{
    return GetOrCreateScriptingWrapper(self.GetNativeOrThrow()->GetRuntimeAnimatorController());
}

int32_t Animator_CUSTOM_StringToHash(ScriptingStringArg name)
{
    // A null name hashes to 0 without being converted.
    if (name.string == nullptr)
        return 0;
    return int32_t(Animator::StringToHash(name.ToUtf8().c_str()));
}

void Animator_CUSTOM_SetTriggerString(ScriptingObjectArg<Animator> self, ScriptingStringArg name)
{
    Animator& animator = *self.GetNativeOrThrow();
    // The converted text is kept in a local because both the native call and the error message use
    // it.
    const std::string text = name.ToUtf8();
    ReportParameterResult(animator, animator.SetTriggerString(text.c_str()), text);
}

void Animator_CUSTOM_ResetTriggerString(ScriptingObjectArg<Animator> self, ScriptingStringArg name)
{
    Animator& animator = *self.GetNativeOrThrow();
    const std::string text = name.ToUtf8();
    ReportParameterResult(animator, animator.ResetTriggerString(text.c_str()), text);
}
