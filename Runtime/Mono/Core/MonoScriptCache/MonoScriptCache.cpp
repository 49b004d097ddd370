/*
 * Turns a script class into a shared MonoScriptCache: a verdict on what kind of script it is and a
 * table of the methods the engine may call on it. GetOrCreateMonoScriptCache hashes the class's
 * key, asks the ScriptingManager for a cache under that hash, and on a miss classifies the class
 * and fills the table. Filling gathers instance methods by name once, then passes the candidates
 * through signature checks that leave a slot null when they refuse a method. Retaining a cache is
 * what registers it with the manager, and releasing either deletes it or tells the manager by key
 * hash.
 */
#include "Runtime/Mono/Core/MonoScriptCache/MonoScriptCache.h"
#include <map>
#include <vector>
#include "Runtime/Core/Foundation/Hashes/MurmurHash.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingManager/ScriptingManager.h"
#include "Runtime/Mono/Core/Serialization/ScriptCommandListCache.h"

namespace
{
// Cache lookups compare hashes made with this seed, so it has to be the same for registering and
// for finding a class.
constexpr uint32_t kScriptClassKeySeed = 0xd00dd00d;

// Indexed by ScriptMethodSlot, so the order must follow that enum entry for entry. "Start" stands
// at 4 and 10 and "Main" at 5 and 11: the second of each pair is the coroutine slot, and
// CheckNamedSlot decides which of the two a method may fill.
constexpr const char* kScriptMethodSlotNames[kScriptNamedSlotCount] = {
    "Update", "LateUpdate", "FixedUpdate", "Awake", "Start", "Main", "OnRenderObject", "OnEnable", "OnDisable",
    "OnDisableINTERNAL", "Start", "Main", "OnRenderImage", "OnDrawGizmos", "OnGUI", "OnValidate",
    "OnSerializeNetworkView", "OnNetworkInstantiate", "OnDestroy", "OnAudioFilterRead",
    "OnDidApplyAnimationProperties", "OnStateEnter", "OnStateExit", "OnStateUpdate", "OnStateMove", "OnStateIK",
    "OnStateMachineEnter", "OnStateMachineExit",
};

// Errors carry an instance ID as their context object; 0 is used when nobody in particular asked
// for the cache.
int OwnerInstanceID(Object* owner)
{
    return owner != nullptr ? owner->GetInstanceID() : 0;
}

const char* NameOrUnknown(const char* name)
{
    return name != nullptr && name[0] != '\0' ? name : "Unknown";
}

// Null when the backend yields no type for the parameter; both signature checks treat a null class
// as a mismatch.
ScriptingClassPtr ParameterClass(ScriptingMethodHandle method, int index)
{
    ScriptingTypePtr type = GetScriptingMethodParamType(method, index);
    return type != nullptr ? GetScriptingClassFromType(type) : nullptr;
}

// The order of the tests decides which code is reported. Null has to come first because the later
// tests inspect the class, and a class that is both abstract and generic is reported as abstract.
// An abstract or generic class gets its negative code even if it derives from MonoBehaviour, so no
// method table is built for it.
int ClassifyScriptClass(ScriptingClassPtr klass, const CommonScriptingClasses& classes)
{
    if (klass == nullptr)
        return kScriptTypeClassMissing;
    if (IsScriptingClassAbstract(klass))
        return kScriptTypeAbstract;
    if (IsScriptingClassGeneric(klass))
        return kScriptTypeGeneric;
    if (classes.monoBehaviour != nullptr && IsScriptingClassSubclassOf(klass, classes.monoBehaviour))
        return kScriptTypeMonoBehaviour;
    if (classes.scriptableObject != nullptr && IsScriptingClassSubclassOf(klass, classes.scriptableObject))
        return kScriptTypeScriptableObject;
    return kScriptTypeDerivesFromNeither;
}

using ScriptMethodNameMap = std::map<std::string, ScriptingMethod>;

// Every instance method of the class and its bases up to OrlenEngine.Object, by name; a name maps
// to the method of the most derived class that declares it.
ScriptMethodNameMap CollectScriptMethodsByName(ScriptingClassPtr klass, ScriptingClassPtr engineObject)
{
    std::vector<ScriptingMethod> collected;
    for (ScriptingClassPtr current = klass; current != nullptr; current = GetScriptingClassParent(current))
    {
        // The engine's Object class is collected too, since the stop test comes after this call.
        // For a class without that base the walk ends at the root of the hierarchy.
        CollectScriptingClassMethods(current, collected);
        if (current == engineObject)
            break;
    }
    ScriptMethodNameMap byName;
    // The walk above goes from derived to base, so reading the result backwards writes base
    // methods first and lets derived ones overwrite them. If Base and Derived both declare Awake,
    // Derived's entry is written last and stays.
    for (auto method = collected.rbegin(); method != collected.rend(); ++method)
    {
        // Static methods are left out before the name is stored, so a static method in a derived
        // class does not displace an instance method of the same name in a base.
        if (IsScriptingMethodInstance(method->method))
            byName[GetScriptingMethodName(method->method)] = *method;
    }
    return byName;
}

// The state machine callbacks: (Animator, AnimatorStateInfo, Int32[, AnimatorControllerPlayable])
// for the state slots, (Animator, Int32[, AnimatorControllerPlayable]) for the state machine ones.
// The method is looked up again among those declared below StateMachineBehaviour.
ScriptingMethod CheckStateMachineSlot(int slot, ScriptingClassPtr klass, const CommonScriptingClasses& classes, Object* owner)
{
    // The map entry that led here may be a method StateMachineBehaviour itself declares; this
    // second lookup leaves such methods out, and yields nothing for classes that do not derive
    // from it.
    const ScriptingMethod method = FindDeclaredMethodBelow(kScriptMethodSlotNames[slot], klass, classes.stateMachineBehaviour);
    if (method.IsNull())
        return ScriptingMethod{};
    const ExpectedScriptParameter animator{classes.animator, "Animator"};
    const ExpectedScriptParameter stateInfo{classes.animatorStateInfo, "AnimatorStateInfo"};
    const ExpectedScriptParameter layer{classes.int32, "Int32"};
    const ExpectedScriptParameter playable{classes.animatorControllerPlayable, "AnimatorControllerPlayable"};
    // The two state machine slots are the last named ones, so a single comparison separates the
    // two forms.
    const bool machine = slot >= kScriptSlotStateMachineEnter;
    const ExpectedScriptParameter stateForm[] = {animator, stateInfo, layer, playable};
    const ExpectedScriptParameter machineForm[] = {animator, layer, playable};
    const ExpectedScriptParameter* form = machine ? machineForm : stateForm;
    const int longCount = machine ? 3 : 4;
    const int count = GetScriptingMethodParamCount(method.method);
    // The trailing playable is optional: OnStateUpdate may take 3 or 4 parameters,
    // OnStateMachineEnter 2 or 3. Any other count leaves the slot empty without a message, whereas
    // a wrong type at an accepted count is logged by the signature check.
    if (count != longCount && count != longCount - 1)
        return ScriptingMethod{};
    // Passing the method's own count checks just that many leading entries of the form, so the
    // short variant is never compared with the playable.
    return CheckScriptMethodSignature(method, klass, form, count, owner) ? method : ScriptingMethod{};
}

// A named slot's method, or absent: by the slot's signature rule.
ScriptingMethod CheckNamedSlot(int slot, ScriptingMethod method, ScriptingClassPtr klass, const CommonScriptingClasses& classes,
                               Object* owner)
{
    const int count = GetScriptingMethodParamCount(method.method);
    switch (slot)
    {
        case kScriptSlotRenderImage:
        {
            const ExpectedScriptParameter textures[] = {{classes.renderTexture, "RenderTexture"}, {classes.renderTexture, "RenderTexture"}};
            return CheckScriptMethodSignature(method, klass, textures, 2, owner) ? method : ScriptingMethod{};
        }
        case kScriptSlotSerializeNetworkView:
        {
            const ExpectedScriptParameter stream[] = {{classes.bitStream, "BitStream"}, {classes.networkMessageInfo, "NetworkMessageInfo"}};
            // The NetworkMessageInfo may be omitted. Any count other than 1 is held against the
            // two-parameter form, so a method with 0 or 3 parameters is reported as needing
            // exactly 2.
            const int expected = count == 1 ? 1 : 2;
            return CheckScriptMethodSignature(method, klass, stream, expected, owner) ? method : ScriptingMethod{};
        }
        case kScriptSlotNetworkInstantiate:
        {
            const ExpectedScriptParameter info[] = {{classes.networkMessageInfo, "NetworkMessageInfo"}};
            return CheckScriptMethodSignature(method, klass, info, 1, owner) ? method : ScriptingMethod{};
        }
        case kScriptSlotAudioFilterRead:
        {
            const ExpectedScriptParameter samples[] = {{classes.floatArray, "Single[]"}, {classes.int32, "Int32"}};
            return CheckScriptMethodSignature(method, klass, samples, 2, owner) ? method : ScriptingMethod{};
        }
        default:
            break;
    }
    // Must come before the no-parameter rule below, which would refuse the state callbacks for the
    // parameters they take. It relies on the state slots being the tail of the enum.
    if (slot >= kScriptSlotStateEnter)
        return CheckStateMachineSlot(slot, klass, classes, owner);

    const char* className = GetScriptingClassName(klass);
    if (count != 0)
    {
        ErrorStringObject(std::string("Script error (") + className + "): " + kScriptMethodSlotNames[slot] +
                              "() can not take parameters.",
                          OwnerInstanceID(owner));
        return ScriptingMethod{};
    }
    ScriptingTypePtr returnType = GetScriptingMethodReturnType(method.method);
    // Only a return type that is exactly IEnumerator counts as a coroutine; a class implementing
    // it does not.
    const bool coroutine = returnType != nullptr && classes.iEnumerator != nullptr &&
                           GetScriptingClassFromType(returnType) == classes.iEnumerator;
    // A Start that returns IEnumerator is refused for slot 4 and kept for slot 10, while one with
    // another return type passes for both. Main works the same way with slots 5 and 11.
    if (coroutine && slot != kScriptSlotStartCoroutine && slot != kScriptSlotMainCoroutine)
    {
        // Start and Main are dropped quietly here because their coroutine slots still take the
        // method; for the other slots a coroutine is an error the user has to see.
        if (slot != kScriptSlotStart && slot != kScriptSlotMain)
            ErrorStringObject(std::string("Script error (") + className + "): " + kScriptMethodSlotNames[slot] +
                                  "() can not be a coroutine.",
                              OwnerInstanceID(owner));
        return ScriptingMethod{};
    }
    return method;
}

// Rule (d) of the message parameters: the class-library value type a scalar code carries.
ScriptingClassPtr ScalarParameterClass(int code, const CommonScriptingClasses& classes)
{
    switch (code)
    {
        case kMessageParameterBool: return classes.boolean;
        case kMessageParameterInt: return classes.int32;
        case kMessageParameterFloat: return classes.floatSingle;
        default: return nullptr;
    }
}

// Parameter codes share one number range: those strictly between the None and Int codes are read
// as native class IDs. A new special code placed inside that span would be mistaken for a class.
bool IsClassIDParameter(int code)
{
    return code > kMessageParameterNone && code < kMessageParameterInt;
}

// Whether a message's one parameter may be declared as `parameter`.
bool AcceptsMessageParameter(const MessageDefinition& message, ScriptingClassPtr parameter, const CommonScriptingClasses& classes)
{
    if (parameter == nullptr)
        return false;
    // A match with the message's named engine type is enough by itself, whatever the parameter
    // code is. The codes are consulted only when this fails.
    if (message.scriptParameterTypeName != nullptr && classes.engineImage != nullptr &&
        parameter == GetScriptingClassFromName(classes.engineImage, "OrlenEngine", message.scriptParameterTypeName))
        return true;
    const int code = message.parameterType;
    const bool listedCode = IsClassIDParameter(code) || code == kMessageParameterCollision2D ||
                            code == kMessageParameterCollision || code == kMessageParameterManagedObject ||
                            ScalarParameterClass(code, classes) != nullptr;
    if (!listedCode)
        return false;
    // System.Object can receive any value, but only for a code known to carry one; an unlisted
    // code has already been refused.
    if (parameter == classes.systemObject)
        return true;
    switch (code)
    {
        case kMessageParameterCollision2D: return parameter == classes.collision2D;
        case kMessageParameterCollision: return parameter == classes.collision;
        case kMessageParameterManagedObject: return true;
        default: break;
    }
    if (IsClassIDParameter(code))
    {
        // Engine classes are compared through the native hierarchy rather than by managed pointer.
        // A managed class that gives -1 is refused before the hierarchy is asked.
        const int nativeClassID = GetNativeClassIDForManagedClass(parameter);
        return nativeClassID != -1 && IsDerivedFromClassID(code, nativeClassID);
    }
    return parameter == ScalarParameterClass(code, classes);
}

// Used only for the error text. The collision and class ID codes take precedence over the
// message's own type name, and a code that matches nothing gives an empty string.
std::string ExpectedMessageTypeName(const MessageDefinition& message, const CommonScriptingClasses& classes)
{
    const int code = message.parameterType;
    if (code == kMessageParameterCollision2D)
        return "Collision2D";
    if (code == kMessageParameterCollision)
        return "Collision";
    if (IsClassIDParameter(code))
        return ClassNameOfID(code);
    if (message.scriptParameterTypeName != nullptr)
        return message.scriptParameterTypeName;
    // A scalar without a named managed type: the class-library type it travels as.
    ScriptingClassPtr scalar = ScalarParameterClass(code, classes);
    return scalar != nullptr ? GetScriptingClassName(scalar) : "";
}

// The engine message's method, or absent with the problem logged.
ScriptingMethod CheckMessageMethod(const MessageDefinition& message, ScriptingMethod method, const CommonScriptingClasses& classes,
                                   Object* owner)
{
    const int count = GetScriptingMethodParamCount(method.method);
    // A method without parameters is accepted for every message, including those that carry a
    // value, so scripts may ignore the argument.
    if (count == 0)
        return method;
    std::string problem;
    // Tested in this order so that the type check sees exactly one parameter and a message that
    // has one to give. A method with two parameters gets the count error even if its first type is
    // right.
    if (count > 1)
        problem = "The message must have 0 or 1 parameters.\n";
    else if (message.parameterType == kMessageParameterNone)
        problem = "The message may not have any parameters.\n";
    else if (AcceptsMessageParameter(message, ParameterClass(method.method, 0), classes))
        return method;
    else
        problem = "This message parameter has to be of type: " + ExpectedMessageTypeName(message, classes) + "\n";
    ErrorStringObject(std::string("Script error: ") + message.name + "\n" + problem + "The message will be ignored.",
                      OwnerInstanceID(owner));
    return ScriptingMethod{};
}

// Expects cache.scriptClass to be non-null and of an accepted kind. Slots without a usable method
// keep the null ScriptingMethod set by the resize, which is how callers tell that the class does
// not handle something.
void FillMethodTable(MonoScriptCache& cache, const CommonScriptingClasses& classes, Object* owner)
{
    const MessageDispatchTable* messages = GetMessageDispatchTable();
    const int messageCount = messages != nullptr ? messages->GetMessageCount() : 0;
    // Sized for all messages, also those not sent to scripts, so that a message's index maps
    // straight to its slot: with 28 named slots, message 3 is at 31. Without a dispatch table only
    // the named slots remain.
    cache.methods.resize_initialized(static_cast<size_t>(kScriptNamedSlotCount + messageCount), ScriptingMethod{});

    const ScriptMethodNameMap byName = CollectScriptMethodsByName(cache.scriptClass, classes.engineObject);
    for (int slot = 0; slot < kScriptNamedSlotCount; ++slot)
    {
        auto found = byName.find(kScriptMethodSlotNames[slot]);
        if (found != byName.end())
            cache.methods[static_cast<size_t>(slot)] = CheckNamedSlot(slot, found->second, cache.scriptClass, classes, owner);
    }
    for (int index = 0; index < messageCount; ++index)
    {
        const MessageDefinition message = messages->GetMessageByIndex(index);
        // Skipping leaves the slot null instead of closing the gap, which would shift the later
        // messages.
        if ((message.options & kMessageSendToScripts) == 0)
            continue;
        auto found = byName.find(message.name);
        if (found != byName.end())
            cache.methods[static_cast<size_t>(kScriptNamedSlotCount + index)] = CheckMessageMethod(message, found->second, classes, owner);
    }
}
} // namespace

MonoScriptCache::~MonoScriptCache()
{
    // The cache owns its command list, which may have been installed at any time during its life,
    // so the pointer is taken out of the atomic and destroyed together with the cache.
    DestroyScriptCommandListCache(commandListCache.exchange(nullptr));
}

// Covers the named slots only: a negative index or an engine message's slot, 28 and up, gives an
// empty string.
const char* GetScriptMethodSlotName(int slot)
{
    return slot >= 0 && slot < kScriptNamedSlotCount ? kScriptMethodSlotNames[slot] : "";
}

// The key is what identifies a class to the registry, so all null classes share the one
// "ClassNotFound" entry. For Inner declared in Outer, in namespace Game of assembly Main, the loop
// prepends the declaring class and the result is "Main:Game:Outer+Inner".
std::string BuildScriptClassKey(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return "ClassNotFound";
    std::string name = GetScriptingClassName(klass);
    ScriptingClassPtr outermost = klass;
    for (ScriptingClassPtr outer = GetScriptingClassDeclaringType(klass); outer != nullptr;
         outer = GetScriptingClassDeclaringType(outer))
    {
        name = std::string(GetScriptingClassName(outer)) + "+" + name;
        outermost = outer;
    }
    // A nested class has no namespace of its own: the outermost class's tells classes of the
    // same names in different namespaces apart.
    return Format("%s:%s:%s", GetScriptingClassAssemblyName(klass), GetScriptingClassNamespace(outermost), name.c_str());
}

int32_t HashScriptClassKey(const std::string& key)
{
    return static_cast<int32_t>(MurmurHash2A(key.data(), static_cast<int32_t>(key.size()), kScriptClassKeySeed));
}

// A newly built cache is not registered here: until someone calls RetainMonoScriptCache, another
// request for the same class builds a second one. With no manager there is no lookup at all, and
// each call builds afresh.
MonoScriptCache* GetOrCreateMonoScriptCache(ScriptingClassPtr klass, Object* owner)
{
    const int32_t keyHash = HashScriptClassKey(BuildScriptClassKey(klass));
    ScriptingManager* manager = GetScriptingManager();
    if (manager != nullptr)
    {
        if (MonoScriptCache* known = manager->FindScriptCache(keyHash))
            return known;
    }

    MonoScriptCache* cache = ORLEN_NEW(MonoScriptCache, kMemScriptManager)(klass);
    // Set before the early return below, so that a cache for an unusable class can be registered
    // and found like the others.
    cache->keyHash = keyHash;
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    cache->scriptType = ClassifyScriptClass(klass, classes);
    // Negative codes mean the class cannot be a script. The cache is still returned, with an empty
    // method table and both flags false, so the caller can read the reason from scriptType.
    if (cache->scriptType < 0)
        return cache;

    FillMethodTable(*cache, classes, owner);
    cache->isStateMachineBehaviour =
        classes.stateMachineBehaviour != nullptr && IsScriptingClassSubclassOf(klass, classes.stateMachineBehaviour);
    cache->hasSharedBetweenAnimatorsAttribute = classes.sharedBetweenAnimatorsAttribute != nullptr &&
                                                ScriptingClassHasAttribute(klass, classes.sharedBetweenAnimatorsAttribute);
    return cache;
}

// The count starts at 1 when the cache is constructed, so the first retain makes it 2. The
// reference is added before the registry is told about the cache.
void RetainMonoScriptCache(MonoScriptCache& cache)
{
    cache.refCount.fetch_add(1, std::memory_order_seq_cst);
    if (ScriptingManager* manager = GetScriptingManager())
        manager->RegisterScriptCache(cache);
}

void ReleaseMonoScriptCache(MonoScriptCache& cache)
{
    // fetch_sub returns the value before the subtraction, so 1 means this was the last reference.
    // Going from 2 to 1 takes the other path and leaves the decision to the registry.
    if (cache.refCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
    {
        ORLEN_DELETE(&cache, kMemScriptManager);
        return;
    }
    if (ScriptingManager* manager = GetScriptingManager())
        manager->ReleaseScriptCache(cache.keyHash);
}

// Gives an empty string for the usable kinds, so text here means the class was refused. A null or
// empty class name is shown as "Unknown".
std::string ScriptTypeErrorMessage(int scriptType, const char* className)
{
    const char* name = NameOrUnknown(className);
    switch (scriptType)
    {
        case kScriptTypeNotInitialized: return Format("The class named '%s' is not yet initialized!", name);
        case kScriptTypeDerivesFromNeither:
            return Format("The class named '%s' is not derived from MonoBehaviour or ScriptableObject!", name);
        case kScriptTypeAbstract: return Format("The class named '%s' is abstract. The script class can't be abstract!", name);
        case kScriptTypeGeneric:
            return Format("The class named '%s' is generic. Generic MonoBehaviours are not supported!", name);
        case kScriptTypeClassMissing: return "The referenced script on this Behaviour is missing!";
        default: return "";
    }
}

bool CheckScriptMethodSignature(ScriptingMethod method, ScriptingClassPtr klass, const ExpectedScriptParameter* expected,
                                int count, Object* owner)
{
    const char* className = GetScriptingClassName(klass);
    const char* methodName = GetScriptingMethodName(method.method);
    // The count is settled first because the loop below reads parameter i of the method for each
    // expected entry.
    if (GetScriptingMethodParamCount(method.method) != count)
    {
        const std::string header = Format("Script error (%s): %s.\n", className, methodName);
        ErrorStringObject(Format("%sThe function must have exactly %i parameters.\n%s", header.c_str(), count,
                                 "The function will be ignored."),
                          OwnerInstanceID(owner));
        return false;
    }
    const ScriptingClassPtr systemObject = GetCommonScriptingClasses().systemObject;
    for (int i = 0; i < count; ++i)
    {
        ScriptingClassPtr declared = ParameterClass(method.method, i);
        // The test runs from expected to declared: the engine passes an object of the expected
        // class, so the parameter may be that class or something more general, but not a class
        // derived from it. If the expected class is missing from the scripting API, only
        // System.Object is accepted.
        const bool accepted = declared != nullptr &&
                              (declared == systemObject ||
                               (expected[i].klass != nullptr && IsScriptingClassSubclassOf(expected[i].klass, declared)));
        if (accepted)
            continue;
        std::string names;
        // The message lists the whole expected signature, not just the parameter that failed, for
        // example "RenderTexture and RenderTexture". The stored name fills in for a class that
        // could not be resolved.
        for (int j = 0; j < count; ++j)
        {
            if (j != 0)
                names += " and ";
            names += expected[j].klass != nullptr ? GetScriptingClassName(expected[j].klass) : expected[j].name;
        }
        ErrorStringObject(Format("Script error(%s): %s.\n", className, methodName) +
                              "The function parameters have to be of type: " + names + ".\n" + "The function will be ignored.",
                          OwnerInstanceID(owner));
        return false;
    }
    return true;
}

ScriptingMethod FindDeclaredMethodBelow(const char* name, ScriptingClassPtr klass, ScriptingClassPtr stopClass)
{
    // Without the subclass test, the walk below would never meet the stop class for an unrelated
    // class and would search it up to its root.
    if (klass == nullptr || stopClass == nullptr || !IsScriptingClassSubclassOf(klass, stopClass))
        return ScriptingMethod{};
    for (ScriptingClassPtr current = klass; current != nullptr && current != stopClass; current = GetScriptingClassParent(current))
    {
        // Each class is searched alone, most derived first, so the stop class's own methods cannot
        // come back through inheritance. When klass is the stop class itself the loop does not
        // run.
        ScriptingMethod method = FindScriptingMethodWithFlags(current, name, -1, kScriptingMethodThisClassOnly);
        if (!method.IsNull())
            return method;
    }
    return ScriptingMethod{};
}
