/*
 * Carries engine messages, calls by method name and the render, GUI and audio callbacks from
 * native code into a script's managed instance. Engine messages arrive by index at
 * HandleEngineMessage, which turns the native MessageData into at most one managed argument. Calls
 * by name go from SendMessageToScripts through FindMethod and InvokeMethodOrCoroutine to
 * InvokeMethodWithArgument, which converts an already managed argument. Both paths offer the
 * result to StartCoroutineIfEnumerator. The render and GUI callbacks run EnsureStarted first and,
 * since Start may destroy the behaviour, check its instance ID again before they touch a member.
 */
#include <cstring>
#include <string>
#include "Runtime/Core/Foundation/Utilities/SaturatingConversion.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/IAudio.h"
#include "Runtime/Core/Foundation/Registration/IPhysics.h"
#include "Runtime/Core/Foundation/Registration/IPhysics2D.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/MonoBehaviour/Coroutine.h"
#include "Runtime/Mono/Core/MonoBehaviour/IIMGUI.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/MonoBehaviour/SendMessage.h"
#include "Runtime/Mono/Core/MonoScriptCache/MonoScriptCache.h"
#include "Runtime/Mono/Core/ScriptingExceptionLog.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

namespace
{
// The bits of the optional messages a script handles, by method name.
struct HandledMessageBit
{
    uint32_t bit;
    // Filled from the front: the reader stops at the first null, so a name placed after a null
    // would be ignored. Any one of the names is enough to set the bit.
    const char* names[3];
};
// Messages that share an entry cannot be told apart in the mask. A script with only
// OnCollisionExit reports 0x2, just as one with only OnCollisionEnter does; a script with
// OnCollisionEnter and OnTriggerStay reports 0x2 | 0x200 = 0x202.
constexpr HandledMessageBit kHandledMessageBits[] = {
    {0x1, {"OnCollisionStay", nullptr, nullptr}},
    {0x2, {"OnCollisionEnter", "OnCollisionExit", nullptr}},
    {0x10, {"OnWillRenderObject", nullptr, nullptr}},
    {0x40, {"OnAnimatorMove", nullptr, nullptr}},
    {0x80, {"OnAnimatorIK", nullptr, nullptr}},
    {0x100, {"OnCollisionEnter2D", "OnCollisionExit2D", "OnCollisionStay2D"}},
    {0x200, {"OnTriggerStay", nullptr, nullptr}},
};

// Yields kScriptingTypeEnd for a null class or a class without a type, so callers can compare the
// kind without a null test of their own.
int ElementTypeOfClass(ScriptingClassPtr klass)
{
    ScriptingTypePtr type = klass != nullptr ? GetScriptingClassType(klass) : nullptr;
    return type != nullptr ? GetScriptingTypeKind(type) : kScriptingTypeEnd;
}

// Double is the common form because it holds each Int32 and each Single exactly, so the one
// rounding or truncation happens in the caller's conversion to the parameter's type. Callers have
// already limited the kind to I4, R4 or R8; the default is not reached from them.
double ReadNumber(ScriptingObjectPtr boxed, int kind)
{
    const void* data = GetScriptingObjectUnboxedData(boxed);
    switch (kind)
    {
        case kScriptingTypeI4: { int32_t v; std::memcpy(&v, data, sizeof(v)); return v; }
        case kScriptingTypeR4: { float v; std::memcpy(&v, data, sizeof(v)); return v; }
        case kScriptingTypeR8: { double v; std::memcpy(&v, data, sizeof(v)); return v; }
        default: return 0.0;
    }
}

// Adds the argument converted to the parameter's element type; false when it cannot be passed.
bool AddConvertedArgument(ScriptingArguments& arguments, ScriptingTypePtr parameterType, ScriptingObjectPtr argument,
                          double& numberStorage, float& floatStorage, int32_t& intStorage)
{
    // The argument must not be null, which InvokeMethodWithArgument has ruled out. The three
    // storage variables belong to that caller, so the address of a converted number still holds
    // when the caller invokes the method after this function has returned.
    const int parameterKind = GetScriptingTypeKind(parameterType);
    ScriptingClassPtr argumentClass = GetScriptingObjectClass(argument);
    const int argumentKind = ElementTypeOfClass(argumentClass);
    // Relies on the order of the kind constants: everything from Boolean to R8 is settled inside
    // this block and does not reach the switch below. An equal kind passes unchanged; otherwise
    // only I4, R4 and R8 convert into one another.
    if (parameterKind >= kScriptingTypeBoolean && parameterKind <= kScriptingTypeR8)
    {
        if (argumentKind == parameterKind)
        {
            arguments.AddStruct(GetScriptingObjectUnboxedData(argument));
            return true;
        }
        const bool numeric = argumentKind == kScriptingTypeI4 || argumentKind == kScriptingTypeR4 || argumentKind == kScriptingTypeR8;
        if (parameterKind == kScriptingTypeR8 && (argumentKind == kScriptingTypeR4 || argumentKind == kScriptingTypeI4))
        {
            numberStorage = ReadNumber(argument, argumentKind);
            arguments.AddStruct(&numberStorage);
            return true;
        }
        // Narrowing may round: an Int32 argument of 16777217 reaches a float parameter as
        // 16777216, the nearest value a Single can hold.
        if (parameterKind == kScriptingTypeR4 && (argumentKind == kScriptingTypeR8 || argumentKind == kScriptingTypeI4))
        {
            floatStorage = static_cast<float>(ReadNumber(argument, argumentKind));
            arguments.AddStruct(&floatStorage);
            return true;
        }
        // A double argument of 2.9 arrives as 2 and one of -2.9 as -2.
        if (parameterKind == kScriptingTypeI4 && numeric && argumentKind != kScriptingTypeI4)
        {
            // Truncated toward zero; NaN and values beyond Int32 stay defined.
            intStorage = TruncateToInt32Saturating(ReadNumber(argument, argumentKind));
            arguments.AddStruct(&intStorage);
            return true;
        }
        // Not yet a failure of the call: an Int32 passed to a 64-bit integer parameter, for
        // example, ends here and the caller then tries the reflective call.
        return false;
    }
    switch (parameterKind)
    {
        case kScriptingTypeString:
            if (argumentKind != kScriptingTypeString)
                return false;
            arguments.AddObject(argument);
            return true;
        // A struct must be of exactly the parameter's class, because its raw bytes are passed and
        // a different struct would be read with the wrong layout. The class case below can accept
        // derived classes, as it passes a reference.
        case kScriptingTypeValueType:
            if (argumentClass != GetScriptingClassFromType(parameterType))
                return false;
            arguments.AddStruct(GetScriptingObjectUnboxedData(argument));
            return true;
        case kScriptingTypeClass:
            if (!IsScriptingClassSubclassOf(argumentClass, GetScriptingClassFromType(parameterType)))
                return false;
            arguments.AddObject(argument);
            return true;
        // A parameter of type object takes any argument as it is, so a number stays boxed and
        // needs no conversion.
        case kScriptingTypeObject:
            arguments.AddObject(argument);
            return true;
        default:
            return false;
    }
}

// The detail text is itself the printf format and must contain %s for the method name and then %d
// for the required count, in that order. Only this second line is bounded: text beyond 511
// characters is cut off.
void LogCallFailure(MonoBehaviour& behaviour, ScriptingMethod method, const char* detail, int required)
{
    const char* name = GetScriptingMethodName(method.method);
    char second[512];
    std::snprintf(second, sizeof(second), detail, name, required);
    ErrorStringObject(std::string("Failed to call function ") + name + " of class " + behaviour.GetScriptClassName() + "\n" +
                          second,
                      behaviour.GetInstanceID());
}
} // namespace

// The script's method table holds the named slots first and then one slot per engine message, in
// the order of the dispatch table. A message's slot is therefore kScriptNamedSlotCount plus its
// index. Without an instance or a dispatch table the mask is 0, meaning that none of the optional
// messages is wanted.
uint32_t MonoBehaviour::GetHandledMessageMask() const
{
    ScriptingObjectPtr instance = GetInstance();
    const MessageDispatchTable* table = GetMessageDispatchTable();
    if (instance == nullptr || table == nullptr)
        return 0;
    uint32_t mask = 0;
    for (const HandledMessageBit& entry : kHandledMessageBits)
    {
        for (const char* name : entry.names)
        {
            if (name == nullptr)
                break;
            const int index = table->FindMessageIndex(name);
            // The index test has to come first: a name unknown to the table gives a negative
            // index, and the sum would then land on one of the named slots and set the bit for an
            // unrelated method.
            if (index >= 0 && !GetMethod(kScriptNamedSlotCount + index).IsNull())
                mask |= entry.bit;
        }
    }
    return mask;
}

// Tells only whether the method exists. The enabled state and the state-machine template case are
// tested by HandleEngineMessage, so a true result here does not promise that the script is called.
bool MonoBehaviour::CanHandleEngineMessage(Component* receiver, int messageIndex, MessageData*)
{
    auto* behaviour = static_cast<MonoBehaviour*>(receiver);
    return behaviour->GetInstance() != nullptr && !behaviour->GetMethod(kScriptNamedSlotCount + messageIndex).IsNull();
}

void MonoBehaviour::HandleEngineMessage(Component* receiver, int messageIndex, MessageData* data)
{
    // The cast is unchecked; it holds because this handler is registered for the MonoBehaviour
    // class, so a receiver of another class must not be passed in.
    auto* behaviour = static_cast<MonoBehaviour*>(receiver);
    ScriptingObjectPtr instance = behaviour->GetInstance();
    const ScriptingMethod method = behaviour->GetMethod(kScriptNamedSlotCount + messageIndex);
    const MessageDispatchTable* table = GetMessageDispatchTable();
    if (behaviour->IsStateMachineTemplate() || instance == nullptr || method.IsNull() || table == nullptr)
        return;
    const MessageDefinition message = table->GetMessageByIndex(messageIndex);
    // Disabled behaviours do receive messages by default; only a message flagged with
    // kMessageOnlyEnabledScripts is held back from them.
    if (!behaviour->GetEnabled() && (message.options & kMessageOnlyEnabledScripts) != 0)
        return;

    ScriptingInvocation invocation(method);
    invocation.target = instance;
    invocation.logContextInstanceID = behaviour->GetInstanceID();
    const int kind = message.parameterType;
    // Stands in for missing data so that the cases below can read their argument without a null
    // test. It has to be declared outside the switch because the reference bound next may refer to
    // it until the call is made.
    const MessageData empty;
    const MessageData& argument = data != nullptr ? *data : empty;
    // A script may leave out the parameter of a message. The method is then called without
    // arguments, and no collision object or wrapper is created for nothing.
    if (GetScriptingMethodParamCount(method.method) > 0)
    {
        switch (kind)
        {
            case kMessageParameterNone:
                break;
            case kMessageParameterInt:
                invocation.arguments.AddInt(argument.GetInt());
                break;
            case kMessageParameterBool:
                invocation.arguments.AddBoolean(argument.payload != 0);
                break;
            case kMessageParameterFloat:
            {
                float value = 0.0f;
                // The float travels as its bit pattern in the low 32 bits of the payload. Bits
                // 0x3F800000 give 1.0, whereas a plain numeric cast would give 1065353216.
                const uint32_t bits = static_cast<uint32_t>(argument.payload);
                std::memcpy(&value, &bits, sizeof(value));
                invocation.arguments.AddFloat(value);
                break;
            }
            case kMessageParameterManagedObject:
            {
                auto managed = reinterpret_cast<ScriptingObjectPtr>(argument.extra);
                ScriptingTypePtr parameterType = GetScriptingMethodParamType(method.method, 0);
                ScriptingClassPtr expected = parameterType != nullptr ? GetScriptingClassFromType(parameterType) : nullptr;
                // Managed objects travel in extra rather than in payload. The class is compared
                // before the call because the invocation would otherwise hand the method an object
                // of a type it did not declare; a null object skips the check and is passed on.
                if (managed != nullptr && expected != nullptr &&
                    !IsScriptingClassSubclassOf(GetScriptingObjectClass(managed), expected))
                {
                    ErrorStringObject(std::string(GetScriptingMethodName(method.method)) +
                                          " couldn't be called because the expected parameter " +
                                          GetScriptingClassName(expected) + " doesn't match " +
                                          GetScriptingClassName(GetScriptingObjectClass(managed)) + ".",
                                      behaviour->GetInstanceID());
                    return;
                }
                invocation.arguments.AddObject(managed);
                break;
            }
            case kMessageParameterCollision:
            {
                // The physics module makes the managed collision; without it the script gets none.
                IPhysics* physics = GetIPhysics();
                void* collision = physics != nullptr ? physics->CreateScriptCollision(reinterpret_cast<const void*>(argument.payload)) : nullptr;
                invocation.arguments.AddObject(static_cast<ScriptingObjectPtr>(collision));
                break;
            }
            case kMessageParameterCollision2D:
            {
                IPhysics2D* physics = GetIPhysics2D();
                void* collision = physics != nullptr ? physics->CreateScriptCollision2D(reinterpret_cast<const void*>(argument.payload)) : nullptr;
                invocation.arguments.AddObject(static_cast<ScriptingObjectPtr>(collision));
                break;
            }
            // Each parameter type without a case of its own is taken to be a native Object pointer
            // in the payload. A new message type that carries anything else needs its own case, or
            // its payload would be dereferenced as an object.
            default:
                invocation.arguments.AddObject(GetOrCreateScriptingWrapper(reinterpret_cast<Object*>(argument.payload)));
                break;
        }
    }
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    if (exception == nullptr && result != nullptr)
        behaviour->StartCoroutineIfEnumerator(method, result);
}

// Settles the parameter count first, then tries the engine's own conversion and last the
// reflective call. The method must be present and exceptionOut must not be null, as it is written
// at once.
ScriptingObjectPtr MonoBehaviour::InvokeMethodWithArgument(ScriptingMethod method, ScriptingObjectPtr argument,
                                                           ScriptingExceptionPtr* exceptionOut)
{
    *exceptionOut = nullptr;
    ScriptingObjectPtr instance = GetInstance();
    const int count = GetScriptingMethodParamCount(method.method);
    ScriptingInvocation invocation(method);
    invocation.target = instance;
    invocation.logContextInstanceID = GetInstanceID();
    // The exception goes back to the caller, which reports it; logging here as well would report
    // it twice.
    invocation.logExceptions = false;
    // An argument given to a parameterless method is dropped silently, so a sender need not know
    // whether the receiver wants it.
    if (count == 0)
        return invocation.Invoke(exceptionOut);
    // Null means that no argument was given, so a method with one parameter is refused here and
    // cannot receive null this way.
    if (argument == nullptr)
    {
        LogCallFailure(*this, method, "Calling function %s with no parameters but the function requires %d.", count);
        return nullptr;
    }
    if (count != 1)
    {
        LogCallFailure(*this, method, "Calling function %s with 1 parameter but the function requires %d.", count);
        return nullptr;
    }
    double numberStorage = 0.0;
    float floatStorage = 0.0f;
    int32_t intStorage = 0;
    if (AddConvertedArgument(invocation.arguments, GetScriptingMethodParamType(method.method, 0), argument, numberStorage,
                             floatStorage, intStorage))
        return invocation.Invoke(exceptionOut);

    // The reflective call converts what the engine does not.
    ScriptingInvocation reflective(GetCommonScriptingClasses().invokeMember);
    if (reflective.method.IsNull())
        return nullptr;
    reflective.logContextInstanceID = GetInstanceID();
    reflective.logExceptions = false;
    // The order is fixed by the managed helper: target, method name, argument. It receives the
    // name and not the method found earlier, so the method is looked up again on the managed side.
    reflective.arguments.AddObject(instance);
    reflective.arguments.AddString(GetScriptingMethodName(method.method));
    reflective.arguments.AddObject(argument);
    return reflective.Invoke(exceptionOut);
}

void MonoBehaviour::InvokeMethodOrCoroutine(ScriptingMethod method, ScriptingObjectPtr argument)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = InvokeMethodWithArgument(method, argument, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, GetInstanceIDFromScriptingWrapper(GetInstance()), nullptr);
        return;
    }
    if (result != nullptr)
        StartCoroutineIfEnumerator(method, result);
}

ScriptingMethod MonoBehaviour::FindMethod(const char* name) const
{
    ScriptingClassPtr klass = GetClass();
    if (GetInstance() == nullptr || klass == nullptr)
        return ScriptingMethod{};
    // Parameters are not filtered here, so a method with an unsuitable count is still found and
    // InvokeMethodWithArgument can log the mismatch instead of the message seeming to have no
    // receiver.
    return FindScriptingMethodInHierarchy(klass, name, kScriptingMethodRefuseStatic);
}

bool MonoBehaviour::CallMethodByName(const char* name)
{
    ScriptingClassPtr klass = GetClass();
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || klass == nullptr)
        return false;
    const ScriptingMethod method = FindScriptingMethodInHierarchy(klass, name, kScriptingMethodRefuseParameters);
    if (method.IsNull())
        return false;
    ScriptingInvocation invocation(method);
    // Static methods are accepted by this look-up, and they are invoked without a target.
    invocation.target = IsScriptingMethodInstance(method.method) ? instance : nullptr;
    invocation.logContextInstanceID = GetInstanceID();
    invocation.Invoke();
    // True says that a method was found and invoked, even if it threw.
    return true;
}

void MonoBehaviour::CallOnRenderObject()
{
    if (GetInstance() == nullptr)
        return;
    // Taken before Start can run, because the ID could not be read from the behaviour once Start
    // has destroyed it.
    const int instanceID = GetInstanceID();
    EnsureStarted();
    if (!IsAliveByInstanceID(instanceID))
        return;
    // Tested after EnsureStarted, since Start may have deactivated the game object. IsAttached
    // comes before GetGameObject, which needs an owner to refer to.
    if (!GetMethod(kScriptSlotRenderObject).IsNull() && IsAttached() && GetGameObject().IsActive())
        CallMethod(kScriptSlotRenderObject);
}

void MonoBehaviour::RenderImageFilter(Object* source, Object* destination)
{
    if (IsStateMachineTemplate() || GetInstance() == nullptr)
        return;
    const int instanceID = GetInstanceID();
    EnsureStarted();
    if (!IsAliveByInstanceID(instanceID))
        return;
    const ScriptingMethod method = GetMethod(kScriptSlotRenderImage);
    if (method.IsNull())
        return;
    ScriptingInvocation invocation(method);
    // The instance is read again instead of being kept from before EnsureStarted, as script code
    // has run in between.
    invocation.target = GetInstance();
    invocation.logContextInstanceID = instanceID;
    invocation.arguments.AddObject(GetOrCreateScriptingWrapper(source));
    invocation.arguments.AddObject(GetOrCreateScriptingWrapper(destination));
    invocation.Invoke();
}

void MonoBehaviour::RenderImageFilterCallback(Object* behaviour, Object* source, Object* destination)
{
    static_cast<MonoBehaviour*>(behaviour)->RenderImageFilter(source, destination);
}

bool MonoBehaviour::DoGUI(int mode, int skinMode)
{
    const ScriptingMethod onGUI = GetMethod(kScriptSlotGUI);
    if (GetInstance() == nullptr || onGUI.IsNull())
        return false;
    const int instanceID = GetInstanceID();
    EnsureStarted();
    IIMGUI* gui = GetIIMGUI();
    // The life test precedes GetOrCreateGUIState, which writes to a member of this behaviour.
    // Start has run by now even when there is no GUI module.
    if (!IsAliveByInstanceID(instanceID) || gui == nullptr)
        return false;
    return gui->DoGUI(GetOrCreateGUIState(), mode, skinMode, onGUI, instanceID);
}

ControlIDList& MonoBehaviour::GetOrCreateGUIState()
{
    // Made on first use and then kept, so successive GUI events work on the same state. DoGUI
    // returns earlier for a script without OnGUI, which therefore allocates nothing through it.
    if (m_ControlIDList == nullptr)
        m_ControlIDList = std::make_unique<ControlIDList>();
    return *m_ControlIDList;
}

AudioDSP* MonoBehaviour::GetOrCreateAudioFilterDSP()
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return nullptr;
    // The method and the active game object are required only to create the filter. Once it
    // exists, its DSP is returned even while the game object is inactive.
    if (m_AudioCustomFilter == nullptr)
    {
        if (GetMethod(kScriptSlotAudioFilterRead).IsNull() || !IsAttached() || !GetGameObject().IsActive())
            return nullptr;
        m_AudioCustomFilter = audio->CreateAudioCustomFilter(*this);
        if (m_AudioCustomFilter == nullptr)
            return nullptr;
    }
    return audio->GetOrCreateCustomFilterDSP(m_AudioCustomFilter);
}

// Unlike GetOrCreateAudioFilterDSP, creates nothing, so it suits callers that only want to act on
// a filter already present.
AudioDSP* MonoBehaviour::GetAudioFilterDSP() const
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr || m_AudioCustomFilter == nullptr)
        return nullptr;
    return audio->GetCustomFilterDSP(m_AudioCustomFilter);
}

void MonoBehaviour::SetAudioFilterBypass(bool bypass)
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return;
    // May create the filter as a side effect, even when the bypass is being cleared. If no DSP can
    // be had, the call has no effect.
    if (AudioDSP* dsp = GetOrCreateAudioFilterDSP())
        audio->SetDSPBypass(dsp, bypass);
}

// Returns true when at least one script has the method, even if its call failed or threw. Disabled
// behaviours receive the message too: only the game object's active state is tested, once, before
// the first call.
bool SendMessageToScripts(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    if (!gameObject.IsActive() || gameObject.GetComponentCount() == 0)
        return false;
    const int gameObjectID = gameObject.GetInstanceID();
    bool received = false;
    // Indexed, not iterated: a receiver may add or remove components.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // The class ID test is what makes the static_cast below valid.
        if (gameObject.GetComponentClassIDAt(i) != kClassMonoBehaviour)
            continue;
        auto* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentAt(i));
        if (behaviour->GetInstance() == nullptr)
            continue;
        const ScriptingMethod method = behaviour->FindMethod(methodName);
        if (method.IsNull())
            continue;
        behaviour->InvokeMethodOrCoroutine(method, argument);
        received = true;
        // The receiver may have destroyed the game object, and the loop condition would then read
        // a dead reference. The look-up works by instance ID, so it serves for a game object as
        // well as for a behaviour.
        if (!MonoBehaviour::IsAliveByInstanceID(gameObjectID))
            return true;
    }
    return received;
}

bool SendMessageToScriptsString(GameObject& gameObject, const std::string& methodName, ScriptingObjectPtr argument)
{
    return SendMessageToScripts(gameObject, methodName.c_str(), argument);
}
