// Animation events: which events a played span of a clip crosses, in which order, and how one
// event reaches the script methods of the animated object.
#include "Runtime/Animation/Animator/AnimationEvents.h"
#include <cstring>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/ScriptingExceptionLog.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

namespace
{
// FireAnimationEvent compares these kinds with that of a method's parameter to choose which field
// of the event to pass.
constexpr int kTypeKindInt32 = 8;
constexpr int kTypeKindFloat = 12;
constexpr int kTypeKindString = 14;
constexpr int kSourceAnimator = 2;

// Copies the raw bytes of the value into the managed object, so T must have the exact size and
// layout of the field; a field the class lacks is skipped.
template<class T>
void SetManagedField(ScriptingObjectPtr object, ScriptingClassPtr klass, const char* name, const T& value)
{
    ScriptingFieldPtr field = GetScriptingFieldFromName(klass, name);
    if (field != nullptr)
        std::memcpy(reinterpret_cast<char*>(object) + GetScriptingFieldOffset(field), &value, sizeof(T));
}

// A managed AnimationEvent filled from the native record, as fired by an Animator.
ScriptingObjectPtr CreateManagedAnimationEvent(const AnimationEvent& event, const AnimatorStateInfo* stateInfo,
                                               const AnimatorClipInfo* clipInfo)
{
    const ScriptingClassPtr klass = GetCommonScriptingClasses().animationEvent;
    if (klass == nullptr)
        return nullptr;
    ScriptingObjectPtr managed = NewScriptingObject(klass);
    SetManagedField(managed, klass, "m_Time", event.time);
    SetManagedField(managed, klass, "m_FunctionName", NewScriptingString(event.functionName.c_str()));
    SetManagedField(managed, klass, "m_StringParameter", NewScriptingString(event.stringParameter.c_str()));
    SetManagedField(managed, klass, "m_ObjectReferenceParameter",
                    GetOrCreateScriptingWrapper(ResolveInstanceIDToObject(event.objectReferenceParameter)));
    SetManagedField(managed, klass, "m_FloatParameter", event.floatParameter);
    SetManagedField(managed, klass, "m_IntParameter", event.intParameter);
    SetManagedField(managed, klass, "m_MessageOptions", event.messageOptions);
    SetManagedField(managed, klass, "m_Source", int32_t(kSourceAnimator));
    if (stateInfo != nullptr)
        SetManagedField(managed, klass, "m_StateInfo", *stateInfo);
    if (clipInfo != nullptr)
    {
        // Changed in a copy because the caller's record is const; a clip ID that no longer
        // resolves becomes 0 in the managed event.
        AnimatorClipInfo info = *clipInfo;
        if (ResolveInstanceIDToObject(info.m_ClipInstanceID) == nullptr)
            info.m_ClipInstanceID = 0;
        SetManagedField(managed, klass, "m_ClipInfo", info);
    }
    return managed;
}
} // namespace

// Picks the events crossed by a step from one clip time to another, as pointers into the caller's
// array, which must stay in place while they are used. The array has to be sorted by time, as the
// walks go by index and do not sort. When the direction and the order of the two times disagree,
// the step is taken as wrapped round the clip's end and collected in two parts.
void CollectEventsInRange(const AnimationEvent* events, uint32_t count, bool backwards, float from, float to,
                          dynamic_array<const AnimationEvent*>& out)
{
    // Equal times count as no movement in either direction.
    if (from == to)
        return;
    auto forward = [&](auto take) {
        for (uint32_t i = 0; i < count; ++i)
            if (take(events[i].time))
                out.push_back(&events[i]);
    };
    auto backward = [&](auto take) {
        // The index is tested before it is decremented, so the unsigned counter stops after
        // element 0 and an empty array gives no pass.
        for (uint32_t i = count; i-- > 0;)
            if (take(events[i].time))
                out.push_back(&events[i]);
    };
    // The start is left out and the end taken in, so steps that follow on from each other take an
    // event once: with one at 0.5, the step 0.4 to 0.5 takes it and 0.5 to 0.6 does not.
    if (!backwards && from < to)
        forward([&](float t) { return from < t && t <= to; });
    else if (!backwards)
    {
        // Wrapped forwards: from 0.9 to 0.2, events at 0.1, 0.5 and 0.95 give 0.95, then 0.1.
        forward([&](float t) { return t > from; });
        forward([&](float t) { return t < to; });
    }
    else if (from > to)
        backward([&](float t) { return to <= t && t < from; });
    else
    {
        // Wrapped backwards: from 0.2 to 0.9, events at 0.1, 0.5 and 0.95 give 0.1, then 0.95.
        backward([&](float t) { return t < from; });
        backward([&](float t) { return t > to; });
    }
}

void FireEventsInRange(const AnimationEvent* events, uint32_t count, Animator& animator, const AnimatorStateInfo* stateInfo,
                       const AnimatorClipInfo* clipInfo, bool backwards, float from, float to)
{
    dynamic_array<const AnimationEvent*> crossed(kMemTempAlloc);
    CollectEventsInRange(events, count, backwards, from, to, crossed);
    for (const AnimationEvent* event : crossed)
    {
        // Checked before each event, because a script method called for the previous one may have
        // unbound the animator; the remaining events are then dropped.
        if (!animator.IsBound())
            return;
        FireAnimationEvent(*event, animator, nullptr, stateInfo, clipInfo);
    }
}

// Calls the named method on each script component that has a managed instance, with the argument
// chosen by the method's single parameter. A result of true means the object was active, not that
// a method was found or ran without error.
bool FireAnimationEvent(const AnimationEvent& event, Animator& animator, const void* /*legacyState: none plays here*/, const AnimatorStateInfo* stateInfo,
                        const AnimatorClipInfo* clipInfo)
{
    GameObject* gameObject = animator.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    // The count is read anew on each pass, since the called scripts may add or remove components.
    for (int c = 0; c < gameObject->GetComponentCount(); ++c)
    {
        auto* behaviour = ObjectCast<MonoBehaviour>(gameObject->GetComponentAt(c));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        const ScriptingMethod method = behaviour->FindMethod(event.functionName.c_str());
        if (method.IsNull())
            continue;
        ScriptingArguments arguments;
        bool supported = true;
        const int parameters = GetScriptingMethodParamCount(method.method);
        // The first match decides: a float parameter gets floatParameter, an enum gets
        // intParameter, and an engine object class gets the wrapper of the referenced object. A
        // method without parameters skips this choice and is called with no arguments.
        if (parameters == 1)
        {
            ScriptingTypePtr type = GetScriptingMethodParamType(method.method, 0);
            const int kind = GetScriptingTypeKind(type);
            ScriptingClassPtr klass = GetScriptingClassFromType(type);
            if (kind == kTypeKindFloat)
                arguments.AddFloat(event.floatParameter);
            else if (kind == kTypeKindInt32)
                arguments.AddInt(event.intParameter);
            else if (kind == kTypeKindString)
                arguments.AddString(event.stringParameter.c_str());
            else if (klass != nullptr && klass == classes.animationEvent)
                arguments.AddObject(CreateManagedAnimationEvent(event, stateInfo, clipInfo));
            else if (klass != nullptr && classes.engineObject != nullptr &&
                     (klass == classes.engineObject || IsScriptingClassSubclassOf(klass, classes.engineObject)))
                arguments.AddObject(GetOrCreateScriptingWrapper(ResolveInstanceIDToObject(event.objectReferenceParameter)));
            else if (klass != nullptr && IsScriptingClassEnum(klass))
                arguments.AddEnum(event.intParameter);
            else
                supported = false;
        }
        else if (parameters > 1)
            supported = false;
        // A signature that does not fit is reported for this script only; the loop goes on to the
        // other components.
        if (!supported)
        {
            ErrorStringObject(Format("Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters "
                                     "and the parameter can only be: string, float, int, enum, Object and AnimationEvent.",
                                     event.functionName.c_str(), behaviour->GetScriptClassName().c_str()),
                              behaviour->GetInstanceID());
            continue;
        }
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = nullptr;
        {
            DisallowImmediateDestroyScope scope;
            result = InvokeScriptingMethodNoConvert(method, behaviour->GetInstance(), arguments, &exception);
        }
        if (exception != nullptr)
            LogScriptingException(exception, behaviour->GetInstanceID(), "");
        else
            behaviour->StartCoroutineIfEnumerator(method, result);
    }
    return true;
}

void Animator::FireAnimationEvents()
{
    if (m_FireEvents && m_ControllerPlayable != nullptr)
        for (size_t i = 0; i < m_EventsToFire.size() && m_IsBound; ++i)
        {
            const QueuedAnimationEvents& queued = m_EventsToFire[i];
            FireEventsInRange(queued.events, queued.eventCount, *this, &queued.stateInfo, &queued.clipInfo, queued.backwards, queued.from,
                              queued.to);
        }
    // Cleared even when nothing was fired, so spans queued while firing was off, or cut short by
    // unbinding, are not fired later.
    m_EventsToFire.clear();
}
