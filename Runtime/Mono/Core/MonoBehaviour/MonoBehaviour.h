#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/Core/ObjectModel/GameObjects/BehaviourManager.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"
#include "Runtime/Mono/Core/Serialization/UnfitScriptReferences.h"

class MonoScript;
class AudioCustomFilter;
class AudioDSP;
struct MessageData;
struct ControlIDList;
struct MonoScriptCache;
struct CoroutineRecord;

// The component through which a managed script runs on a game object (class 114). It names its
// script asset (m_Script), owns the one managed instance of the script's class (its managed
// wrapper) and turns the engine's life cycle into calls of the script's message methods. Script
// objects without a game object (classes derived from ScriptableObject) are the same class with a
// shortened life cycle. Main thread only, except the script look-up the loader makes.
//
// Every call into script code may destroy this behaviour; the code that goes on afterwards first
// asks IsAliveByInstanceID with the instance ID it took before the call.
class MonoBehaviour : public Behaviour
{
    ORLEN_DECLARE_OBJECT_CLASS(MonoBehaviour, Behaviour, false)
public:
    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode);
    ~MonoBehaviour() override;

    static void InitializeClass();
    static void CleanupClass();
    // Makes HandleEngineMessage the catch-all handler of the class while the message dispatch
    // table is being built.
    static void RegisterEngineMessageHandler();

    // Object ---------------------------------------------------------------------------------------
    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(int awakeMode) override;
    void ResetFromContext() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    // The stored layout depends on the bound script class.
    bool HasInstanceDependentLayout() const override { return true; }

    // Stored form: the behaviour's fields, "m_Script" ("PPtr<MonoScript>"), "m_Name" (aligned),
    // then, while a script class is bound, the script's own fields.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // Component ------------------------------------------------------------------------------------
    uint32_t GetWantedMessageMask() const override { return GetHandledMessageMask(); }
    void OnGameObjectDestroying() override;
    // Stops the coroutines, then leaves the lists.
    void Deactivate(int deactivateMode) override;
    void Update() override { CallUpdateMethod(0); }
    void LateUpdate() override { CallUpdateMethod(1); }
    void FixedUpdate() override { CallUpdateMethod(2); }

    // Script binding -------------------------------------------------------------------------------
    // Binds the script of that instance ID (resolving, and loading, the MonoScript); the same ID
    // only checks for a missing script. `instance`, when given, becomes the managed instance
    // instead of a new one.
    void SetScript(int scriptInstanceID, ScriptingObjectPtr instance = nullptr);
    // The same for the m_Script just read: the script is resolved as references are during a read
    // (on the loading thread the live or pending object), never by starting another load.
    void SetScriptWhileReading(int scriptInstanceID, uint32_t transferOptions);
    // Binds by class (a component added from code, a script object created from code): through
    // the class's MonoScript when the script manager knows one, else the class directly.
    void SetScriptClass(ScriptingClassPtr klass, ScriptingObjectPtr instance = nullptr);
    // Cloning: the other's script when it resolves, else its bound class.
    void CopyScriptFrom(MonoBehaviour& other);
    // Leaves the lists, rebuilds the instance and enters them again when it was in them.
    void RebindScript(ScriptingClassPtr klass, ScriptingObjectPtr instance);
    void RebindScript(ScriptingClassPtr klass, ScriptingObjectPtr instance, MonoScript* script);
    // Releases the old instance and cache and makes the new instance (the loader calls it right
    // after reading m_Script, before the rest of the data).
    void RebuildScriptInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance, MonoScript* script);
    void CheckMissingScript();

    int GetScriptInstanceID() const { return m_Script; }
    // The bound class, or null.
    ScriptingClassPtr GetClass() const;
    // The cache's type code; -1 without a cache.
    int GetScriptType() const;
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    // The managed instance, or null.
    ScriptingObjectPtr GetInstance() const;
    // The MonoScript's declared class name, else the bound class's name, else "".
    std::string GetScriptClassName() const;
    // "Namespace.Class" of the MonoScript, else of the bound class, else "".
    std::string GetScriptFullName() const;
    // A script-object asset of a state-machine class not shared between animators: it gets no
    // life-cycle calls.
    bool IsStateMachineTemplate() const;
    bool IsDestroying() const { return m_Destroying != 0; }
    bool IsAwakeCalled() const { return m_AwakeCalled != 0; }
    bool IsStartCalled() const { return m_StartCalled != 0; }
    // The slot's method; absent without a cache.
    ScriptingMethod GetMethod(int slot) const;

    // Calls ------------------------------------------------------------------------------------------
    // Invokes a method of the method table without arguments; a thrown exception is logged with
    // this behaviour as context. True when nothing was thrown.
    bool CallMethod(int slot);
    // The behaviour managers' phase call: index 0 Update, 1 LateUpdate, 2 FixedUpdate.
    void CallUpdateMethod(int index);
    void CallAwake();
    // Main then Start, once per instance.
    void CallStart();
    void EnsureStarted()
    {
        if (m_StartCalled == 0)
            CallStart();
    }
    // Before a script object without game object is unloaded: OnDisable for the kinds that got
    // OnEnable. True when the instance still lives.
    bool WillUnloadScriptableObject();

    // Messages and invocation by name (MonoBehaviourMessages.cpp) ---------------------------------
    static void HandleEngineMessage(Component* receiver, int messageIndex, MessageData* data);
    static bool CanHandleEngineMessage(Component* receiver, int messageIndex, MessageData* data);
    uint32_t GetHandledMessageMask() const;
    // Calls the method with the argument converted to its one parameter (or none); failures are
    // logged, a thrown exception comes back in exceptionOut.
    // A null argument is none.
    ScriptingObjectPtr InvokeMethodWithArgument(ScriptingMethod method, ScriptingObjectPtr argument,
                                                ScriptingExceptionPtr* exceptionOut);
    // The same, logging a thrown exception, and starting a coroutine on an enumerator result.
    void InvokeMethodOrCoroutine(ScriptingMethod method, ScriptingObjectPtr argument);
    // An instance method of that name (any parameter count) in the class or its bases.
    ScriptingMethod FindMethod(const char* name) const;
    // A parameterless method of that name (static or instance), called; false when none.
    bool CallMethodByName(const char* name);
    // For the camera registry's render-object list.
    void CallOnRenderObject();
    // The image-effect callback: OnRenderImage with the two textures' wrappers.
    void RenderImageFilter(Object* source, Object* destination);
    // The image-effect callback the camera calls: RenderImageFilter on the behaviour.
    static void RenderImageFilterCallback(Object* behaviour, Object* source, Object* destination);

    // GUI ------------------------------------------------------------------------------------------
    // One GUI event through the GUI module; true when the event is used afterwards. The two
    // arguments are the GUI module's, passed through.
    bool DoGUI(int mode, int skinMode);
    ControlIDList& GetOrCreateGUIState();
    bool GetUseGUILayout() const { return m_UseGUILayout != 0; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use ? 1 : 0; }

    // Custom audio filter ------------------------------------------------------------------------
    // The filter's DSP, the filter made first when the script has OnAudioFilterRead and the game
    // object is active; null without the audio module.
    AudioDSP* GetOrCreateAudioFilterDSP();
    AudioDSP* GetAudioFilterDSP() const;
    void SetAudioFilterBypass(bool bypass);
    AudioCustomFilter* GetAudioCustomFilter() const { return m_AudioCustomFilter; }

    // Coroutines (Coroutine.cpp) -----------------------------------------------------------------
    CoroutineRecord* StartCoroutineFromEnumerator(ScriptingObjectPtr enumerator, ScriptingMethod startingMethod);
    // The body of StartCoroutine: refused without an active game object.
    ScriptingObjectPtr StartCoroutineManaged(ScriptingObjectPtr enumerator);
    // A coroutine on the method's result when the method is declared to return IEnumerator.
    CoroutineRecord* StartCoroutineIfEnumerator(ScriptingMethod method, ScriptingObjectPtr result);
    void StopCoroutineByEnumerator(ScriptingObjectPtr enumerator);
    void StopCoroutineByRecord(CoroutineRecord* record);
    void StopAllCoroutines();
    // The running coroutines in start order.
    CoroutineRecord* GetFirstCoroutine() const { return m_FirstCoroutine; }
    void LinkCoroutine(CoroutineRecord& record);
    void UnlinkCoroutine(CoroutineRecord& record);

    // The render-object node, for the camera registry's list.
    BehaviourListNode& GetRenderObjectNode() { return m_RenderObjectNode; }
    BehaviourListNode& GetGUINode() { return m_GUINode; }

    // True while an object with that instance ID lives (a script call may have destroyed it).
    static bool IsAliveByInstanceID(int instanceID);

protected:
    void EnterManagerLists() override;
    void LeaveManagerLists() override;

private:
    void AddToManagers();
    void UnlinkAllNodes();
    // The image filter on the game object's camera and the audio filter's bypass cleared.
    void EnableRenderingHooks();
    Object* FindCamera() const;
    void InvokeIfPresent(int slot);
    // The reason of AwakeAfterLoad to call Awake and OnEnable itself: the behaviour is enabled
    // by being created (a script object).
    bool EnablesItself() const;
    bool IsSharedOrRuntimeStateMachine() const;
    // Reports, once, the stored references the last read found unfit for their fields.
    void ReportUnfitStoredReferences(bool loadedFromFile);

    int32_t m_Script = 0;
    LabelledString m_Name;
    MonoScriptCache* m_ScriptCache = nullptr;
    CoroutineRecord* m_FirstCoroutine = nullptr;
    CoroutineRecord* m_LastCoroutine = nullptr;
    AudioCustomFilter* m_AudioCustomFilter = nullptr;
    std::unique_ptr<ControlIDList> m_ControlIDList;
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    BehaviourListNode m_GUINode;
    BehaviourListNode m_RenderObjectNode;
    uint8_t m_AwakeCalled = 0;
    uint8_t m_StartCalled = 0;
    uint8_t m_UseGUILayout = 1;
    uint8_t m_Destroying = 0;
    // Noted by the last read of the script's fields, reported when the behaviour is awakened.
    UnfitScriptReferences m_UnfitStoredReferences;
};

// Null unless the object is a MonoBehaviour or derives from it.
MonoBehaviour* DynamicCastToMonoBehaviour(Object* object);

// Object::Reset, ResetFromContext and AwakeAfterLoad with mode 4: what a script object made from
// code goes through once its script is bound.
void InitializeNewScriptObject(MonoBehaviour& behaviour);

// The behaviours with OnRenderObject, in the order they entered; the camera registry walks it.
BehaviourListNode& GetRenderObjectBehaviourList();

// The class's entry in the class list; runs before the class list where this library is linked.
void RegisterClassCallbacks_MonoBehaviour();
