/*
 * Ties a native behaviour to its script: it binds the script's cache and managed instance, puts
 * the behaviour into the per-frame lists its methods ask for, and calls those methods at the right
 * points of its life. The script setters end in RebindScript, which leaves the lists under the old
 * binding, rebuilds the instance and enters them again under the new one. Script code may destroy
 * the behaviour during a call, so methods keep the instance ID beforehand and test
 * IsAliveByInstanceID before touching a member afterwards. The awake, start and destroying flags
 * are set before the matching script call, so that re-entry does not repeat it.
 */
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/IAudio.h"
#include "Runtime/Core/Foundation/Registration/ICameraImageFilters.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/BaseClasses/StoredReferenceFaults.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/ScriptingExceptionLog.h"
#include "Runtime/Mono/Core/MonoBehaviour/Coroutine.h"
#include "Runtime/Mono/Core/MonoBehaviour/IIMGUI.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include "Runtime/Mono/Core/MonoScriptCache/MonoScriptCache.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Mono/Core/ScriptingManager/ScriptingManager.h"

namespace
{
// Start-of-frame, fixed-step and frame passes.
constexpr int kCallStartMode = DelayedCallManager::kRunFixedStep | DelayedCallManager::kRunUpdate |
                               DelayedCallManager::kRunFrameStart;
// Due at once.
constexpr float kCallStartDelay = -10.0f;
// Awake mode bit of a pass that applied animation to the object.
constexpr int kAwakeAnimationApplied = 16;

// The head is set up on first use, recognised by its null link, so the list needs no start-up
// step.
BehaviourListNode& MakeListHead(BehaviourListNode& head)
{
    if (head.next == nullptr)
        head.MakeEmptyHead();
    return head;
}

BehaviourListNode gRenderObjectBehaviours;

void CallStartFromDelayedCall(Object* object, void*)
{
    if (MonoBehaviour* behaviour = DynamicCastToMonoBehaviour(object))
        behaviour->CallStart();
}

MonoScript* ResolveLiveScript(int instanceID)
{
    // Without loading: names are asked for from the loading thread too.
    InstanceIDMapLock lock;
    return ObjectCast<MonoScript>(FindInstanceIDInMap(instanceID));
}
} // namespace

BehaviourListNode& GetRenderObjectBehaviourList()
{
    return MakeListHead(gRenderObjectBehaviours);
}

MonoBehaviour* DynamicCastToMonoBehaviour(Object* object)
{
    return ObjectCast<MonoBehaviour>(object);
}

void RegisterClassCallbacks_MonoBehaviour()
{
    RegisterClassCallbacks(MonoBehaviour::kClassID, &RegisterObjectClass<MonoBehaviour>, &MonoBehaviour::InitializeClass,
                           nullptr, &MonoBehaviour::CleanupClass);
}

MonoBehaviour::MonoBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this), m_GUINode(this),
      m_RenderObjectNode(this)
{
}

MonoBehaviour::~MonoBehaviour() = default;

void MonoBehaviour::InitializeClass()
{
    RegisterEngineMessageHandler();
    RegisterFieldRename("GUISkin", "customStyles", "m_CustomStyles");
    RegisterFieldRename("MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier");
    RegisterMonoBehaviourPropertyBinding();
}

void MonoBehaviour::CleanupClass()
{
    UnregisterMonoBehaviourPropertyBinding();
}

void MonoBehaviour::RegisterEngineMessageHandler()
{
    RegisterCatchAllMessageHandler(kClassID, &MonoBehaviour::HandleEngineMessage, &MonoBehaviour::CanHandleEngineMessage);
}

// Takes an ID and not a pointer because the caller's object may have been freed by the script call
// just made. ID 0 counts as not alive.
bool MonoBehaviour::IsAliveByInstanceID(int instanceID)
{
    return instanceID != 0 && FindInstanceIDInMap(instanceID) != nullptr;
}

// --- Binding -------------------------------------------------------------------------------------

ScriptingClassPtr MonoBehaviour::GetClass() const
{
    // Null both without a cache and with the shared not-found cache, whose class is null;
    // GetScriptType tells the two apart.
    return m_ScriptCache != nullptr ? m_ScriptCache->scriptClass : nullptr;
}

int MonoBehaviour::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized;
}

ScriptingObjectPtr MonoBehaviour::GetInstance() const
{
    // Needs the cache as well as the wrapper, so a non-null instance means that m_ScriptCache may
    // be read without another check.
    return m_ScriptCache != nullptr ? GetManagedWrapper() : nullptr;
}

ScriptingMethod MonoBehaviour::GetMethod(int slot) const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetMethod(slot) : ScriptingMethod{};
}

// A state machine behaviour stored as an asset, without the shared attribute, serves as a
// template: it gets no awake, enable, update or disable calls. Copies that are not persistent do
// run.
bool MonoBehaviour::IsStateMachineTemplate() const
{
    return m_ScriptCache != nullptr && m_ScriptCache->isStateMachineBehaviour &&
           !m_ScriptCache->hasSharedBetweenAnimatorsAttribute && IsPersistent();
}

std::string MonoBehaviour::GetScriptClassName() const
{
    // The live script object's name comes first, then the bound class's own; empty when neither
    // exists.
    if (MonoScript* script = ResolveLiveScript(m_Script))
        return ToStdString(script->GetDeclaredName());
    if (ScriptingClassPtr klass = GetClass())
        return GetScriptingClassName(klass);
    return std::string();
}

std::string MonoBehaviour::GetScriptFullName() const
{
    if (MonoScript* script = ResolveLiveScript(m_Script))
        return script->GetScriptFullClassName();
    ScriptingClassPtr klass = GetClass();
    if (klass == nullptr)
        return std::string();
    const char* nameSpace = GetScriptingClassNamespace(klass);
    // A class Player in namespace Game gives "Game.Player"; without a namespace it gives "Player",
    // with no leading dot.
    if (nameSpace == nullptr || nameSpace[0] == '\0')
        return GetScriptingClassName(klass);
    return std::string(nameSpace) + "." + GetScriptingClassName(klass);
}

void MonoBehaviour::SetScript(int scriptInstanceID, ScriptingObjectPtr instance)
{
    // The same script again is no rebind: the current managed instance and its state stay, and an
    // instance passed along is not bound.
    if (scriptInstanceID == m_Script)
    {
        CheckMissingScript();
        return;
    }
    // Stored before the rebind, which reads it again: for the script's name in warnings and, in
    // AddToManagers, for the execution order.
    m_Script = scriptInstanceID;
    MonoScript* script = PPtr<MonoScript>(scriptInstanceID).Resolve();
    RebindScript(script != nullptr ? script->GetClass() : nullptr, instance, script);
}

void MonoBehaviour::SetScriptWhileReading(int scriptInstanceID, uint32_t transferOptions)
{
    if (scriptInstanceID == m_Script)
    {
        CheckMissingScript();
        return;
    }
    m_Script = scriptInstanceID;
    // A read may not start another load: the script is the live or pending one.
    auto* script = ObjectCast<MonoScript>(ResolveInstanceID(scriptInstanceID, (transferOptions & kTransferReadOnLoadingThread) != 0));
    // The script is passed along because the two-argument RebindScript would resolve it anew
    // through PPtr, which is not limited to live or pending objects.
    RebindScript(script != nullptr ? script->GetClass() : nullptr, nullptr, script);
}

void MonoBehaviour::SetScriptClass(ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    if (klass == nullptr)
    {
        CheckMissingScript();
        return;
    }
    ScriptingManager* manager = GetScriptingManager();
    MonoScript* script = manager != nullptr ? manager->FindMonoScriptByClass(klass) : nullptr;
    if (script == nullptr)
    {
        // No script object is known for this class, so the class is bound directly and m_Script
        // stays as it was.
        RebindScript(klass, instance);
        return;
    }
    // The kind first: a script without a class has no cache, so its kind (-1) already refuses it.
    const int type = script->GetScriptType();
    if (type != kScriptTypeMonoBehaviour && type != kScriptTypeScriptableObject && type != kScriptTypeScriptableObjectAlias)
    {
        ErrorString(std::string("Instance of ") + GetScriptingClassName(klass) +
                    " couldn't be created. The the script class needs to derive from ScriptableObject.");
        RebindScript(klass, instance);
        return;
    }
    if (script->GetClass() == nullptr)
    {
        ErrorString(std::string("Instance of ") + GetScriptingClassName(klass) +
                    " couldn't be created. All script needs to successfully compile first!");
        RebindScript(klass, instance);
        return;
    }
    SetScript(script->GetInstanceID(), instance);
}

// Copies the reference when the other's script object resolves, and otherwise just its class. A
// null instance makes this behaviour create a managed object of its own instead of sharing the
// other's.
void MonoBehaviour::CopyScriptFrom(MonoBehaviour& other)
{
    if (PPtr<MonoScript>(other.m_Script).Resolve() != nullptr)
        SetScript(other.m_Script, nullptr);
    else
        SetScriptClass(other.GetClass(), nullptr);
}

void MonoBehaviour::RebindScript(ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    RebindScript(klass, instance, PPtr<MonoScript>(m_Script).Resolve());
}

void MonoBehaviour::RebindScript(ScriptingClassPtr klass, ScriptingObjectPtr instance, MonoScript* script)
{
    // Leaving comes first, while the old instance and method table are still bound: its disable
    // methods are called on it and its hooks are found through them. Entering afterwards goes by
    // the new script's methods, which may call for different lists.
    if (IsAddedToManager())
        LeaveManagerLists();
    RebuildScriptInstance(klass, instance, script);
    if (IsAddedToManager())
        EnterManagerLists();
}

void MonoBehaviour::RebuildScriptInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance, MonoScript* script)
{
    // The old managed object is detached first, so that no failure below leaves it bound to a
    // behaviour with another script.
    if (GetManagedWrapper() != nullptr)
    {
        InstanceIDMapLock lock;
        BindManagedWrapper(nullptr);
    }
    if (m_ScriptCache != nullptr)
    {
        MonoScriptCache* old = m_ScriptCache;
        // Cleared before the release, so that the member never points to a cache that may be gone.
        m_ScriptCache = nullptr;
        ReleaseMonoScriptCache(*old);
    }
    // A player without the managed runtime binds no script, and has nothing to report.
    if (!IsScriptingRuntimeRunning())
        return;
    // A class that is gone takes the shared not-found cache, whose kind reports the missing script.
    ScriptingClassPtr boundClass = script != nullptr ? script->GetClass() : klass;
    if (boundClass == nullptr)
        boundClass = klass;
    MonoScriptCache* cache = GetOrCreateMonoScriptCache(boundClass, this);
    if (cache == nullptr)
        return;
    // This reference is given back on the next rebuild or in CleanupBeforeDestroy.
    RetainMonoScriptCache(*cache);
    m_ScriptCache = cache;

    // The cache stays bound without an instance: GetScriptType still tells what is wrong with the
    // script, while GetInstance is null and so keeps all script calls off. The alias kind is let
    // through although it does not count as instantiable.
    if (!IsInstantiableScriptType(cache->scriptType) && cache->scriptType != kScriptTypeScriptableObjectAlias)
    {
        if (IsPlaying())
        {
            const std::string name = GetScriptFullName();
            WarningStringObject(ScriptTypeErrorMessage(cache->scriptType, name.empty() ? "Unknown" : name.c_str()),
                                GetInstanceID());
        }
        return;
    }
    // An instance that already exists is just bound; its constructor is not run from here.
    if (instance != nullptr)
    {
        BindScriptingWrapper(instance, *this);
        return;
    }
    ScriptingObjectPtr created = NewScriptingObjectOrNull(cache->scriptClass);
    if (created == nullptr)
    {
        if (IsPlaying())
            WarningStringObject("The script behaviour '" + GetScriptFullName() + "' could not be instantiated!",
                                GetInstanceID());
        return;
    }
    // Bound before any script code runs, so that the constructor sees its native object.
    BindScriptingWrapper(created, *this);
    ScriptingExceptionPtr exception = nullptr;
    RunScriptingObjectInit(created, &exception);
    // A throwing constructor is logged, and the instance stays bound all the same.
    if (exception != nullptr)
        LogScriptingException(exception, GetInstanceIDFromScriptingWrapper(created), nullptr);
}

void MonoBehaviour::CheckMissingScript()
{
    if ((m_ScriptCache == nullptr || m_ScriptCache->scriptClass == nullptr) && IsPlaying())
        WarningStringObject("The referenced script on this Behaviour is missing!", GetInstanceID());
}

// --- Names ---------------------------------------------------------------------------------------

const char* MonoBehaviour::GetName() const
{
    // An attached behaviour has no name of its own: it shows and changes its game object's name.
    // The stored name serves objects without a game object, such as scriptable objects.
    if (IsAttached())
        return GetGameObject().GetName();
    return m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (IsAttached())
    {
        GetGameObject().SetName(name);
        return;
    }
    // A null name is stored as an empty one, since assigning a null pointer to a std::string is
    // undefined.
    m_Name.assign(name != nullptr ? name : "");
}

// --- Calls ---------------------------------------------------------------------------------------

bool MonoBehaviour::CallMethod(int slot)
{
    // False means that the script threw. A missing instance or method counts as success, so
    // CallAwake does not disable a behaviour merely for lacking the method.
    ScriptingObjectPtr instance = GetInstance();
    const ScriptingMethod method = GetMethod(slot);
    if (instance == nullptr || method.IsNull())
        return true;
    ScriptingInvocation invocation(method);
    invocation.target = instance;
    invocation.logContextInstanceID = GetInstanceID();
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    // Uses nothing but a local, because the script may have destroyed this object during the call.
    return exception == nullptr;
}

void MonoBehaviour::InvokeIfPresent(int slot)
{
    if (!GetMethod(slot).IsNull())
        CallMethod(slot);
}

void MonoBehaviour::CallAwake()
{
    // Set even when the script has no such method, because the disable and destroy calls later are
    // made only for an object that was awakened.
    m_AwakeCalled = 1;
    if (GetMethod(kScriptSlotAwake).IsNull())
        return;
    const int instanceID = GetInstanceID();
    const bool returned = CallMethod(kScriptSlotAwake);
    // A script that threw in Awake is switched off rather than updated half set up, unless it
    // destroyed itself.
    if (!returned && IsAliveByInstanceID(instanceID))
        SetEnabled(false);
}

void MonoBehaviour::CallStart()
{
    if (m_StartCalled != 0)
        return;
    // Start can be asked for by the delayed call and again before an update; the flag lets the
    // first one through. It is set before the calls, so script code that leads back here does not
    // start twice.
    m_StartCalled = 1;
    const int instanceID = GetInstanceID();
    const ScriptingMethod mainMethod = GetMethod(kScriptSlotMainCoroutine);
    if (!mainMethod.IsNull())
        InvokeMethodOrCoroutine(mainMethod, nullptr);
    if (!IsAliveByInstanceID(instanceID))
        return;
    // Looked up after the liveness check, since the lookup reads the cache member of an object the
    // main method may have destroyed.
    const ScriptingMethod startMethod = GetMethod(kScriptSlotStartCoroutine);
    if (!startMethod.IsNull())
        InvokeMethodOrCoroutine(startMethod, nullptr);
}

void MonoBehaviour::CallUpdateMethod(int index)
{
    if (GetInstance() == nullptr || IsStateMachineTemplate())
        return;
    const int instanceID = GetInstanceID();
    EnsureStarted();
    // All of this is tested after EnsureStarted and not before: by then the behaviour may be gone
    // or its game object inactive, and the update is skipped.
    if (!IsAliveByInstanceID(instanceID) || GetMethod(index).IsNull())
        return;
    if (!IsAttached() || !GetGameObject().IsActive())
        return;
    CallMethod(index);
}

// Tells whether AwakeAfterLoad has to make the enable call itself, for objects that do not get it
// by entering the manager lists. That is a scriptable object, or a state machine behaviour that is
// not a template, and only before its first awake.
bool MonoBehaviour::EnablesItself() const
{
    if (m_AwakeCalled != 0 || m_ScriptCache == nullptr)
        return false;
    if (m_ScriptCache->isStateMachineBehaviour)
        return IsSharedOrRuntimeStateMachine();
    return m_ScriptCache->scriptType == kScriptTypeScriptableObject;
}

bool MonoBehaviour::IsSharedOrRuntimeStateMachine() const
{
    // Reads the cache without a check; callers make sure that it is bound.
    return m_ScriptCache->hasSharedBetweenAnimatorsAttribute || !IsPersistent();
}

void MonoBehaviour::ReportUnfitStoredReferences(bool loadedFromFile)
{
    if (m_UnfitStoredReferences.empty())
        return;
    const std::string owner = GetScriptClassName();
    // One message a field: an array field may hold many damaged references, named by the first.
    struct DamagedField
    {
        std::string name;
        std::string firstFault;
        size_t count = 0;
    };
    std::vector<DamagedField> fields;
    for (const UnfitScriptReference& reference : m_UnfitStoredReferences)
    {
        std::string fault = UnfitStoredReferenceFault(reference.instanceID, loadedFromFile, reference.ofAnotherClass);
        // An empty text means that there is nothing to report for this reference, so it does not
        // count towards the field's total either.
        if (fault.empty())
            continue;
        const std::string name = ScriptFieldNameForMessage(reference.fieldName);
        auto found = std::find_if(fields.begin(), fields.end(), [&](const DamagedField& field) { return field.name == name; });
        // A new entry starts with count 0 and the increment below makes it 1. Fields keep the
        // order in which they were first met.
        if (found == fields.end())
            found = fields.insert(fields.end(), DamagedField{name, std::move(fault)});
        ++found->count;
    }
    for (const DamagedField& field : fields)
    {
        // Three unfit references in a field `targets` give one message: the first fault, followed
        // by "and 2 more of its targets references are unfit". A single one gives just its fault.
        const std::string fault = field.count > 1 ? Format("%s, and %zu more of its %s references are unfit", field.firstFault.c_str(),
                                                           field.count - 1, field.name.c_str())
                                                  : field.firstFault;
        ReportDamagedReference(*this, owner.c_str(), field.name.c_str(), fault);
    }
    // Emptied so that a later awake pass does not repeat the messages.
    m_UnfitStoredReferences.clear();
}

void MonoBehaviour::AwakeAfterLoad(int awakeMode)
{
    // Before the script's Awake, which finds the field null.
    ReportUnfitStoredReferences(awakeMode == kAwakeLoadedFromFile);
    if (IsAttached())
        GetGameObject().RefreshWantedMessageMask();
    // No managed object, so there are no script calls to make; the native part still awakes.
    if (GetInstance() == nullptr)
    {
        Behaviour::AwakeAfterLoad(awakeMode);
        return;
    }
    const int instanceID = GetInstanceID();
    const bool active = IsAttached() && GetGameObject().IsActive();
    const bool isTemplate = IsStateMachineTemplate();
    // The mode is a set of bits, so this call is made in addition to whatever else the pass asks
    // for, and ahead of the awake handling below.
    if ((awakeMode & kAwakeAnimationApplied) != 0 && active && !isTemplate &&
        !GetMethod(kScriptSlotDidApplyAnimationProperties).IsNull())
    {
        CallMethod(kScriptSlotDidApplyAnimationProperties);
        if (!IsAliveByInstanceID(instanceID))
            return;
    }
    // An enabled behaviour on an active object is not awakened here: EnterManagerLists does it, in
    // order with joining the lists and the enable call.
    if (!isTemplate && GetEnabled() && active)
    {
        Behaviour::AwakeAfterLoad(awakeMode);
        return;
    }
    // A disabled behaviour on an active object still gets its Awake, once, but no enable call
    // unless it enables itself.
    const bool awakeForActiveObject = !isTemplate && m_AwakeCalled == 0 && active;
    // Asked before CallAwake, which sets the flag this answer depends on; afterwards it would be
    // false.
    const bool enablesItself = EnablesItself();
    if (!awakeForActiveObject && !enablesItself)
    {
        Behaviour::AwakeAfterLoad(awakeMode);
        return;
    }
    CallAwake();
    if (!IsAliveByInstanceID(instanceID))
        return;
    if (enablesItself)
    {
        InvokeIfPresent(kScriptSlotEnable);
        if (!IsAliveByInstanceID(instanceID))
            return;
    }
    Behaviour::AwakeAfterLoad(awakeMode);
}

void MonoBehaviour::ResetFromContext()
{
    // Reset runs only outside play mode, and this program always plays.
    if (GetInstance() != nullptr && !IsPlaying())
        CallMethodByName("Reset");
}

// --- Manager lists -------------------------------------------------------------------------------

void MonoBehaviour::AddToManagers()
{
    MonoScript* script = PPtr<MonoScript>(m_Script).Resolve();
    // A script that does not resolve queues at order 0. The same order applies to the three update
    // lists, and a node joins a list only if the script has the method for it.
    const int queueIndex = script != nullptr ? script->GetExecutionOrder() : 0;
    if (!GetMethod(kScriptSlotUpdate).IsNull())
        GetBehaviourManager().QueueBehaviour(m_UpdateNode, queueIndex);
    if (!GetMethod(kScriptSlotFixedUpdate).IsNull())
        GetFixedBehaviourManager().QueueBehaviour(m_FixedUpdateNode, queueIndex);
    if (!GetMethod(kScriptSlotLateUpdate).IsNull())
        GetLateBehaviourManager().QueueBehaviour(m_LateUpdateNode, queueIndex);
    if (!GetMethod(kScriptSlotRenderObject).IsNull())
    {
        // Unlinked first, so that a node already in the list moves to its end instead of being
        // linked twice.
        m_RenderObjectNode.Unlink();
        m_RenderObjectNode.InsertBefore(GetRenderObjectBehaviourList());
    }
    // Without the GUI module no GUI pass runs, so the node stays out of every list.
    IIMGUI* gui = GetIIMGUI();
    if (!GetMethod(kScriptSlotGUI).IsNull() && gui != nullptr)
    {
        m_GUINode.Unlink();
        gui->AddGUIBehaviour(m_GUINode);
    }
}

void MonoBehaviour::UnlinkAllNodes()
{
    // Run for nodes that may never have been linked, since a script rarely has all five methods;
    // Unlink has to accept those.
    m_UpdateNode.Unlink();
    m_FixedUpdateNode.Unlink();
    m_LateUpdateNode.Unlink();
    m_GUINode.Unlink();
    m_RenderObjectNode.Unlink();
}

void MonoBehaviour::EnterManagerLists()
{
    if (GetInstance() == nullptr || IsStateMachineTemplate())
        return;
    const int instanceID = GetInstanceID();
    // Scheduled before Awake runs. The call may come in the frame-start, fixed-step or frame pass,
    // whichever is first, and LeaveManagerLists cancels it if the behaviour is disabled before
    // that.
    if (!GetMethod(kScriptSlotStartCoroutine).IsNull() || !GetMethod(kScriptSlotMainCoroutine).IsNull())
    {
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->Schedule(&CallStartFromDelayedCall, instanceID, nullptr, nullptr, kCallStartMode, kCallStartDelay, 0.0f);
    }
    // The nodes are linked before any script code below runs, so if Awake disables the behaviour,
    // leaving the lists finds them to unlink.
    AddToManagers();
    if (m_AwakeCalled == 0)
    {
        CallAwake();
        // Awake may have destroyed the behaviour or disabled it, and a throw in it disables it as
        // well; the enable call and the rendering hooks are then skipped.
        if (!IsAliveByInstanceID(instanceID) || !GetEnabled())
            return;
    }
    if (!GetMethod(kScriptSlotEnable).IsNull() && IsAttached() && GetGameObject().IsActive())
    {
        CallMethod(kScriptSlotEnable);
        if (!IsAliveByInstanceID(instanceID) || !GetEnabled())
            return;
    }
    EnableRenderingHooks();
}

Object* MonoBehaviour::FindCamera() const
{
    return IsAttached() ? GetGameObject().FindComponentByExactClass(kClassCamera) : nullptr;
}

void MonoBehaviour::EnableRenderingHooks()
{
    const ScriptingMethod renderImage = GetMethod(kScriptSlotRenderImage);
    ICameraImageFilters* cameras = GetICameraImageFilters();
    Object* camera = FindCamera();
    // The filter needs all three: the script's method, the camera module and a camera on the same
    // game object. Otherwise the behaviour is enabled without an image filter.
    if (!renderImage.IsNull() && cameras != nullptr && camera != nullptr)
    {
        const CommonScriptingClasses& common = GetCommonScriptingClasses();
        ImageFilter filter;
        filter.component = this;
        filter.renderFunc = &MonoBehaviour::RenderImageFilterCallback;
        // An attribute class missing from the common classes leaves the flag false.
        filter.transformsToLDR = common.imageEffectTransformsToLDR != nullptr &&
                                 ScriptingMethodHasAttribute(renderImage.method, common.imageEffectTransformsToLDR);
        filter.afterOpaque = common.imageEffectOpaque != nullptr &&
                        ScriptingMethodHasAttribute(renderImage.method, common.imageEffectOpaque);
        cameras->AddImageFilter(*camera, filter);
    }
    SetAudioFilterBypass(false);
}

void MonoBehaviour::LeaveManagerLists()
{
    // The nodes go first, so that no pass reaches the behaviour while its disable methods run.
    UnlinkAllNodes();
    if (GetInstance() != nullptr && !GetMethod(kScriptSlotRenderImage).IsNull())
    {
        ICameraImageFilters* cameras = GetICameraImageFilters();
        if (Object* camera = FindCamera(); cameras != nullptr && camera != nullptr)
        {
            // Built from the same component and function as in EnableRenderingHooks; the two
            // attribute flags are not filled in for the removal.
            ImageFilter filter;
            filter.component = this;
            filter.renderFunc = &MonoBehaviour::RenderImageFilterCallback;
            cameras->RemoveImageFilter(*camera, filter);
        }
    }
    if (GetInstance() == nullptr || IsStateMachineTemplate())
        return;
    const int instanceID = GetInstanceID();
    // Disable calls pair with an awake that has happened: a behaviour that was never awakened gets
    // neither of them.
    if (m_AwakeCalled != 0)
    {
        InvokeIfPresent(kScriptSlotDisable);
        if (!IsAliveByInstanceID(instanceID))
            return;
        InvokeIfPresent(kScriptSlotDisableInternal);
        if (!IsAliveByInstanceID(instanceID))
            return;
    }
    if (!GetMethod(kScriptSlotStartCoroutine).IsNull() || !GetMethod(kScriptSlotMainCoroutine).IsNull())
    {
        // Drops a Start that has not run yet. Entering the lists again schedules a new one, and
        // m_StartCalled keeps one that has run from repeating.
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->CancelMatching(instanceID, &CallStartFromDelayedCall, nullptr, nullptr);
    }
    // Bypasses the audio filter while the behaviour is out of the lists; EnableRenderingHooks ends
    // the bypass.
    SetAudioFilterBypass(true);
}

void MonoBehaviour::Deactivate(int deactivateMode)
{
    const int instanceID = GetInstanceID();
    // Before the base class goes on, so that no pending continuation steps a coroutine of a
    // deactivated behaviour. Stopping lets go of records and what they hold, hence the check that
    // this object is still there.
    StopAllCoroutines();
    if (IsAliveByInstanceID(instanceID))
        Behaviour::Deactivate(deactivateMode);
}

void MonoBehaviour::OnGameObjectDestroying()
{
    // Script code in the calls below may destroy the same object again; that second entry ends
    // here and does not repeat the destroy call.
    if (m_Destroying != 0)
    {
        ErrorString("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour");
        return;
    }
    m_Destroying = 1;
    if (GetInstance() == nullptr || m_AwakeCalled == 0)
        return;
    const int instanceID = GetInstanceID();
    // Scriptable objects have no manager lists to leave, so their disable calls are made here.
    // Attached behaviours get theirs in LeaveManagerLists.
    if (GetScriptType() == kScriptTypeScriptableObject)
    {
        InvokeIfPresent(kScriptSlotDisable);
        if (!IsAliveByInstanceID(instanceID))
            return;
        InvokeIfPresent(kScriptSlotDisableInternal);
        if (!IsAliveByInstanceID(instanceID))
            return;
    }
    InvokeIfPresent(kScriptSlotDestroy);
}

void MonoBehaviour::CleanupBeforeDestroy()
{
    // Nodes are members of this object, so one left linked would leave a list pointing into freed
    // memory. Nothing in this method calls script code through the cache released below.
    UnlinkAllNodes();
    if (m_AudioCustomFilter != nullptr)
    {
        // Without the module the filter went with it.
        if (IAudio* audio = GetIAudio())
            audio->DestroyAudioCustomFilter(m_AudioCustomFilter);
        m_AudioCustomFilter = nullptr;
    }
    if (m_ScriptCache != nullptr)
    {
        MonoScriptCache* cache = m_ScriptCache;
        m_ScriptCache = nullptr;
        ReleaseMonoScriptCache(*cache);
    }
    Behaviour::CleanupBeforeDestroy();
}

// The result tells whether the object still exists after its disable methods ran; false means that
// they destroyed it and the caller must not use the pointer. Without a script or an instance there
// is nothing to call.
bool MonoBehaviour::WillUnloadScriptableObject()
{
    if (PPtr<MonoScript>(m_Script).Resolve() == nullptr || GetInstance() == nullptr)
        return true;
    const int instanceID = GetInstanceID();
    // Makes the same choice as EnablesItself, but without the awake flag, which is set by now;
    // this way the disable calls go to the kinds of object that were given the enable call. The
    // cache is bound here because GetInstance was not null.
    const bool enabledItself = m_ScriptCache->isStateMachineBehaviour ? IsSharedOrRuntimeStateMachine()
                                                                           : GetScriptType() == kScriptTypeScriptableObject;
    if (enabledItself)
    {
        InvokeIfPresent(kScriptSlotDisable);
        if (IsAliveByInstanceID(instanceID))
            InvokeIfPresent(kScriptSlotDisableInternal);
    }
    return IsAliveByInstanceID(instanceID);
}

void InitializeNewScriptObject(MonoBehaviour& behaviour)
{
    // Taken first because ResetFromContext can run script code that destroys the behaviour; the
    // awake pass is then left out. Defaults are set before awake, so that the script's Awake finds
    // them in place.
    const int instanceID = behaviour.GetInstanceID();
    behaviour.Reset();
    behaviour.ResetFromContext();
    if (MonoBehaviour::IsAliveByInstanceID(instanceID))
        behaviour.AwakeAfterLoad(kAwakeCreatedFromCode);
}
