/*
 * Decides whether a component may be added to or removed from a game object, and carries out the
 * add. Requests by name or managed type are resolved to a class ID and an optional script class,
 * then pass to AddComponentWithRequirements. That first lets CanAddComponent walk all requirements
 * without touching the object, which yields a list with requirements ahead of their dependants,
 * and then creates the entries one by one through AddSingleComponent. CanAddComponent and
 * CanAddScript call each other, sharing the lists toAdd and inProgress. Refusals are reported as
 * text through an optional error string.
 */
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include <algorithm>
#include <cstring>
#include <strings.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"

namespace
{
constexpr uint32_t kHideFlagGeneratedPrefab = 8;
constexpr const char kEngineNamespacePrefix[] = "OrlenEngine.";

// Replaces any earlier text. Callers that do not want the reason pass null.
void SetError(LabelledString* error, const std::string& message)
{
    if (error != nullptr)
        error->assign(message.data(), message.size());
}

// The set must be sorted ascending, as the rule tables keep it.
bool SetContains(const ComponentClassSet& set, int classID)
{
    return std::binary_search(set.begin(), set.end(), classID);
}

// The script class of a script behaviour, or null.
ScriptingClassPtr BehaviourClassOf(Component& component)
{
    Behaviour* behaviour = DynamicCastToScriptBehaviour(&component);
    return behaviour != nullptr ? GetActiveComponentScripting().GetBehaviourClass(*behaviour) : nullptr;
}

// Whether an in-progress request already provides managed type `type`.
bool RequestSatisfiesType(IComponentScripting& scripting, const ComponentRequest& request, ScriptingClassPtr type)
{
    // A script request is judged by its script class; an engine request is first translated from
    // its class ID to the managed class.
    ScriptingClassPtr requestClass = request.scriptClass != nullptr ? request.scriptClass
                                                                     : scripting.GetManagedClassForClassID(request.classID);
    return requestClass != nullptr && scripting.IsSameOrSubclassOf(requestClass, type);
}

// The result is formatted with %s, so a missing class name becomes an empty string instead of
// null.
const char* ScriptNameOf(MonoScript* script, IComponentScripting& scripting, ScriptingClassPtr scriptClass)
{
    if (script != nullptr)
        return scripting.GetScriptName(*script);
    const char* name = scripting.GetClassName(scriptClass);
    return name != nullptr ? name : "";
}

// The order decides which reason is shown: a file name mismatch wins over the editor script
// reason, and that one wins over the remaining verdicts.
std::string InvalidScriptMessage(ScriptValidity verdict, bool editorScript, const char* name)
{
    if (verdict == kScriptFileNameMismatch)
        return Format("Can't add script behaviour %s. The scripts file name does not match the name of the class defined in the script!", name);
    if (editorScript)
        return Format("Can't add script behaviour %s because it is an editor script. To attach a script it needs to be outside the 'Editor' folder.", name);
    switch (verdict)
    {
        case kScriptInterface: return Format("Can't add script behaviour %s. The script can't be an interface!", name);
        case kScriptAbstractClass: return Format("Can't add script behaviour %s. The script class can't be abstract!", name);
        case kScriptNotCompiled:
            return Format("Script %s has not finished compilation yet. Please wait until compilation of the script has finished and try again.", name);
        case kScriptGenericClass: return Format("Can't add script behaviour %s. Generic MonoBehaviours are not supported!", name);
        default: return Format("Can't add script behaviour %s. The script needs to derive from MonoBehaviour!", name);
    }
}

// Step 10 of the add check: the script's own validity, single inclusion and required types.
bool CanAddScript(GameObject& gameObject, ScriptingClassPtr scriptClass, ComponentRequestList& toAdd,
                  ComponentRequestList& inProgress, LabelledString* error)
{
    IComponentScripting& scripting = GetActiveComponentScripting();
    MonoScript* script = scripting.FindMonoScriptByClass(scriptClass);
    // A class without a script asset has no verdict to test and goes on to the inclusion and
    // requirement checks.
    if (script != nullptr)
    {
        const ScriptValidity verdict = scripting.GetScriptValidity(*script);
        const bool editorScript = scripting.IsEditorScript(*script);
        if (verdict != kScriptValidBehaviour || editorScript)
        {
            SetError(error, InvalidScriptMessage(verdict, editorScript, scripting.GetScriptName(*script)));
            return false;
        }
    }

    // The returned type is the one that forbids repetition, possibly a base of scriptClass. If
    // Base forbids it and A and B derive from Base, an existing A blocks B, and the longer message
    // names Base as the cause.
    if (ScriptingClassPtr forbidding = scripting.GetParentTypeDisallowingMultipleInclusion(scriptClass))
    {
        for (const ComponentEntry& entry : gameObject.GetComponentEntries())
        {
            if (entry.component == nullptr)
                continue;
            ScriptingClassPtr existing = BehaviourClassOf(*entry.component);
            if (existing == nullptr || !scripting.IsSameOrSubclassOf(existing, forbidding))
                continue;
            const char* newName = ScriptNameOf(script, scripting, scriptClass);
            const char* existingName = scripting.GetClassName(existing);
            if (existing == forbidding)
                SetError(error, Format("Can't add '%s' to %s because a '%s' is already added to the game object!", newName,
                                       gameObject.GetName(), existingName));
            else
                SetError(error, Format("Can't add '%s' to %s because a '%s' is already added to the game object!\n"
                                       "A GameObject can only contain one '%s' component",
                                       newName, gameObject.GetName(), existingName, scripting.GetClassName(forbidding)));
            return false;
        }
    }

    dynamic_array<ScriptingClassPtr> requiredTypes(kMemDefault);
    scripting.GetRequiredComponents(scriptClass, requiredTypes);
    for (ScriptingClassPtr type : requiredTypes)
    {
        if (type == nullptr)
            continue;
        bool satisfied = false;
        // Counting requests still in progress lets two scripts that require each other pass: while
        // B is checked, A is already listed, so it is not requested again.
        for (const ComponentRequest& request : inProgress)
            satisfied = satisfied || RequestSatisfiesType(scripting, request, type);
        for (const ComponentEntry& entry : gameObject.GetComponentEntries())
            satisfied = satisfied || (entry.component != nullptr && IsComponentOfScriptClass(*entry.component, type));
        if (satisfied)
            continue;

        int requiredClassID = -1;
        ScriptingClassPtr requiredScript = nullptr;
        const char* nameSpace = scripting.GetClassNamespace(type);
        const char* name = scripting.GetClassName(type);
        const int engineClassID = name != nullptr ? ClassIDOfName(name) : -1;
        // The class counts as an engine component only if the namespace matches, ignoring case,
        // and the name belongs to a class derived from Component. Anything else is treated as a
        // script class.
        if (nameSpace != nullptr && strcasecmp(nameSpace, "OrlenEngine") == 0 && engineClassID >= 0 &&
            IsDerivedFromClassID(engineClassID, Component::kClassID))
        {
            requiredClassID = engineClassID;
        }
        else
        {
            // A required script class without a script asset cannot be added; it is not enforced.
            if (scripting.FindMonoScriptByClass(type) == nullptr)
                continue;
            requiredClassID = kClassMonoBehaviour;
            requiredScript = type;
        }
        // The abstract check comes first because its message names the concrete classes to choose
        // from, while CanAddComponent would only report that the class is abstract. One
        // requirement that cannot be met refuses the whole script.
        if (!CheckRequiredClassCanBeAdded(gameObject, requiredClassID, error) ||
            !CanAddComponent(gameObject, requiredClassID, requiredScript, toAdd, inProgress, error))
            return false;
    }
    return true;
}
} // namespace

// Checks one class and, recursively, what it needs, without changing the game object. For a
// GUILayer on an object that has only a Transform, inProgress becomes GUILayer, Camera and toAdd
// becomes Camera, GUILayer. After a refusal both lists may hold partial results, so the caller
// must discard them.
bool CanAddComponent(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, ComponentRequestList& toAdd,
                     ComponentRequestList& inProgress, LabelledString* error)
{
    const char* className = ClassNameOfID(classID);
    if (gameObject.IsDestroying())
    {
        SetError(error, "Can't add component to object that is being destroyed.");
        return false;
    }
    if (!IsDerivedFromClassID(classID, Component::kClassID))
    {
        SetError(error, Format("Can't add component because '%s' is not derived from Component.", className));
        return false;
    }
    if (Component* existing = gameObject.FindConflictingComponent(classID))
    {
        SetError(error, Format("Can't add component '%s' to %s because it conflicts with the existing '%s' derived component!",
                               className, gameObject.GetName(), existing->GetClassName()));
        return false;
    }
    const ComponentClassSet& conflicts = GetConflictingComponentClasses(classID);
    // Components that are still only requested are not on the object yet, so the test above cannot
    // see them. Without this loop two conflicting requirements of one request would both be
    // accepted.
    for (const ComponentRequest& request : inProgress)
    {
        for (int conflicting : conflicts)
        {
            if (IsDerivedFromClassID(request.classID, conflicting))
            {
                SetError(error, Format("Can't add component '%s' to %s because it conflicts with the '%s' derived component!",
                                       className, gameObject.GetName(), ClassNameOfID(conflicting)));
                return false;
            }
        }
    }
    // An existing component of this class or a derived one blocks the add unless the class is on
    // the multiple list: a second kClassBoxCollider passes, a second kClassCamera does not.
    const bool unique = gameObject.FindComponentDerivedFrom(classID) == nullptr || IsMultipleComponentAllowed(classID);
    if (!unique || gameObject.FindConflictingComponent(classID) != nullptr)
    {
        SetError(error, Format("Can't add component '%s' to %s because such a component is already added to the game object!",
                               className, gameObject.GetName()));
        return false;
    }
    // Both conditions have to hold: the flag alone does not block an object that is not
    // persistent.
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & kHideFlagGeneratedPrefab) != 0)
    {
        SetError(error, Format("Can't add component '%s' to %s because the game object is a generated prefab and can only be "
                               "modified through an AssetPostprocessor.",
                               className, gameObject.GetName()));
        return false;
    }
    const ClassRecord* record = FindClassRecord(classID);
    if (record != nullptr && record->isAbstract)
    {
        SetError(error, Format("Cannot add component of type '%s' because it is abstract. Add component of type that is "
                               "derived from '%s' instead.",
                               className, className));
        return false;
    }

    // Must be entered before the requirements are walked: a cycle of requirements then finds its
    // starting class here and ends instead of recursing forever. Entries stay after their check is
    // done, so a later sibling does not request the same class twice.
    inProgress.push_back(ComponentRequest{classID, scriptClass});

    for (int required : GetRequiredComponentClasses(classID))
    {
        // A derived component meets the requirement too.
        if (gameObject.FindComponentDerivedFrom(required) != nullptr)
            continue;
        bool beingAdded = false;
        for (const ComponentRequest& request : inProgress)
            beingAdded = beingAdded || IsDerivedFromClassID(request.classID, required);
        if (beingAdded)
            continue;
        if (!CheckRequiredClassCanBeAdded(gameObject, required, error) ||
            !CanAddComponent(gameObject, required, nullptr, toAdd, inProgress, error))
            return false;
    }

    // Script requirements are walked after those of the engine class. A script behaviour requested
    // without a script class skips them.
    if (classID == kClassMonoBehaviour && scriptClass != nullptr &&
        !CanAddScript(gameObject, scriptClass, toAdd, inProgress, error))
        return false;

    // Appended after everything it needs, which gives the creation order and makes the originally
    // requested class the last entry.
    toAdd.push_back(ComponentRequest{classID, scriptClass});
    return true;
}

// Fails for an abstract class, since nothing could be created for it, and lists the concrete
// choices, for example 'BoxCollider' or 'MeshCollider'. It does not look at what the object
// already holds, so callers test that first.
bool CheckRequiredClassCanBeAdded(GameObject& gameObject, int classID, LabelledString* error)
{
    const ClassRecord* record = FindClassRecord(classID);
    if (record == nullptr || !record->isAbstract)
        return true;
    dynamic_array<int> concrete(kMemTempAlloc);
    CollectDerivedClassIDs(classID, concrete, true);
    std::string names;
    for (size_t i = 0; i < concrete.size(); ++i)
    {
        if (i > 0)
            names += " or ";
        names += Format("'%s'", ClassNameOfID(concrete[i]));
    }
    SetError(error, Format("Adding component failed. Add required component of type %s to the game object '%s' first.",
                           names.c_str(), gameObject.GetName()));
    return false;
}

// Returns the requested component, or null if the check refuses it or a creation fails. Messages
// from the creation step are appended to error, so the caller should pass it in empty.
Component* AddComponentWithRequirements(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
                                        LabelledString* error)
{
    ComponentRequestList toAdd(kMemDefault);
    ComponentRequestList inProgress(kMemDefault);
    if (!CanAddComponent(gameObject, classID, scriptClass, toAdd, inProgress, error) || toAdd.empty())
        return nullptr;

    // Overwritten in each round; after the last one it holds the requested component, because that
    // stands at the end of toAdd.
    Component* added = nullptr;
    LabelledString singleError;
    for (const ComponentRequest& request : toAdd)
    {
        // Emptied for each request, otherwise the text of an earlier one would be appended again.
        singleError.clear();
        added = AddSingleComponent(gameObject, request.classID, request.scriptClass, error != nullptr ? &singleError : nullptr);
        if (error != nullptr)
            error->append(singleError);
        // The rest needs what failed (requirements come first): stop, keeping what was added.
        if (added == nullptr)
            return nullptr;
    }
    return added;
}

// Creates and attaches exactly one component. Apart from the duplicate Transform test it applies
// no add rules, so CanAddComponent has to have accepted the request.
Component* AddSingleComponent(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, LabelledString* error)
{
    IComponentScripting& scripting = GetActiveComponentScripting();
    MonoScript* script = scriptClass != nullptr ? scripting.FindMonoScriptByClass(scriptClass) : nullptr;

    // The comparison is by exact class, so exchanging a Transform for a RectTransform is not
    // stopped here; EnsureSingleTransform handles the transforms after the attach.
    if (classID == kClassTransform && gameObject.FindComponentByExactClass(kClassTransform) != nullptr)
    {
        SetError(error, Format("Can't add a %s component because one is already added.", "Transform"));
        return nullptr;
    }

    Object* created = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    Component* component = DynamicCastToComponent(created);
    if (component == nullptr)
    {
        // The object is attached to nothing at this point, so it has to be destroyed here or it
        // would be left behind.
        DestroyObject(created);
        SetError(error, Format("Can't add component because the component '%s' can't be produced.", ClassNameOfID(classID)));
        return nullptr;
    }

    // Gives the component its default values before the game object lists it.
    component->Reset();
    gameObject.AttachComponent(*component);

    if (Behaviour* behaviour = DynamicCastToScriptBehaviour(component);
        behaviour != nullptr && (script != nullptr || scriptClass != nullptr))
    {
        // Read before SetScript, because script code run by it may destroy the component, and its
        // members must not be touched then.
        const int instanceID = component->GetInstanceID();
        scripting.SetScript(*behaviour, script, scriptClass);
        // Compares the pointer without following it. If the ID no longer leads to this component,
        // the add ends with null and no message of its own.
        if (FindInstanceIDInMap(instanceID) != component)
            return nullptr;
    }

    // Reset runs again now that the component is attached and its script is set.
    component->Reset();
    component->ResetFromContext();
    if (classID == kClassTransform || classID == kClassRectTransform)
        gameObject.EnsureSingleTransform(classID == kClassTransform, true);
    // Comes last, so that the awake sees the component attached, reset and, for a transform, with
    // the other transforms already dealt with.
    component->AwakeAfterLoad(kAwakeCreatedFromCode);
    return component;
}

Component* AddComponentByName(GameObject& gameObject, const char* name, LabelledString* error)
{
    const char* lookedAt = name != nullptr ? name : "";
    const size_t prefixLength = sizeof(kEngineNamespacePrefix) - 1;
    // "OrlenEngine.Camera" is looked up as "Camera": the array size of 13 includes the terminator,
    // so 12 characters are skipped. The comparison is case-sensitive.
    if (std::strncmp(lookedAt, kEngineNamespacePrefix, prefixLength) == 0)
        lookedAt += prefixLength;

    // An engine component wins over a script of the same name. An engine class that is not a
    // component does not stop the search, so a script with that name is still found.
    const int classID = ClassIDOfName(lookedAt);
    if (classID >= 0 && IsDerivedFromClassID(classID, Component::kClassID))
        return AddComponentWithRequirements(gameObject, classID, nullptr, error);

    IComponentScripting& scripting = GetActiveComponentScripting();
    if (MonoScript* script = scripting.FindMonoScriptByClassName(lookedAt))
        return AddComponentWithRequirements(gameObject, kClassMonoBehaviour, scripting.GetScriptClass(*script), error);

    if (classID < 0)
        SetError(error, Format("Can't add component because class '%s' doesn't exist!", lookedAt));
    else
        SetError(error, Format("Can't add component because '%s' is not derived from Component.", lookedAt));
    return nullptr;
}

// The names end at the first null pointer, which the caller must pass as the last argument. A name
// that fails is logged and the following ones are still tried.
void AddComponentsByNameV(GameObject& gameObject, const char* firstName, va_list furtherNames)
{
    LabelledString error;
    for (const char* name = firstName; name != nullptr; name = va_arg(furtherNames, const char*))
    {
        error.clear();
        if (AddComponentByName(gameObject, name, &error) == nullptr)
            ErrorString(ToStdString(error));
    }
}

void AddComponentsByName(GameObject& gameObject, const char* firstName, ...)
{
    va_list furtherNames;
    va_start(furtherNames, firstName);
    AddComponentsByNameV(gameObject, firstName, furtherNames);
    va_end(furtherNames);
}

Component* AddComponentByManagedType(GameObject& gameObject, ScriptingClassPtr klass)
{
    IComponentScripting& scripting = GetActiveComponentScripting();
    // A class the runtime cannot name is none (every class is unknown without a scripting layer).
    const char* name = klass != nullptr ? scripting.GetClassName(klass) : nullptr;
    if (name == nullptr)
    {
        WarningString("AddComponent asking for invalid type");
        return nullptr;
    }

    // Taken before the add, since the object may be gone when the failure is logged.
    const int gameObjectID = gameObject.GetInstanceID();
    LabelledString error;
    Component* added = nullptr;
    if (scripting.IsScriptBehaviourClass(klass))
    {
        // CanAddScript and AddSingleComponent both look up the script asset by class, so a missing
        // one is created before they run.
        if (scripting.FindMonoScriptByClass(klass) == nullptr)
            scripting.CreateMonoScriptForClass(klass);
        added = AddComponentWithRequirements(gameObject, kClassMonoBehaviour, klass, &error);
    }
    else
    {
        const int classID = ClassIDOfName(name);
        if (classID < 0)
        {
            WarningString(Format("AddComponent asking for \"%s\" which is not a Orlen engine type.", name));
            return nullptr;
        }
        added = AddComponentWithRequirements(gameObject, classID, nullptr, &error);
    }

    if (added == nullptr)
    {
        // A script callback of the add may have destroyed the game object itself.
        const int reportedID = FindInstanceIDInMap(gameObjectID) != nullptr ? gameObjectID : 0;
        ORLEN_LOG_ENTRY(error.c_str(), kLogModeLog, reportedID);
    }
    return added;
}

// Returns false without a message for a component that is detached or not listed by its game
// object. Success clears the error text.
bool CanRemoveComponent(Component& component, LabelledString* error)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) < 0)
        return false;

    const int classID = component.GetClassID();
    if (classID == kClassTransform)
    {
        SetError(error, Format("Can't destroy Transform component of '%s'. If you want to destroy the game object, please call "
                               "'Destroy' on the game object instead. Destroying the transform component is not allowed.",
                               gameObject->GetName()));
        return false;
    }

    ScriptingClassPtr removedScript = BehaviourClassOf(component);
    std::string dependants;
    int sameKindCount = 0;
    for (const ComponentEntry& entry : gameObject->GetComponentEntries())
    {
        if (entry.component == nullptr)
            continue;
        // Collects the components whose class rules name the removed class, to be listed in the
        // message.
        if (SetContains(GetRequiredComponentClasses(entry.classID), classID))
        {
            if (!dependants.empty())
                dependants += ", ";
            dependants += entry.component->GetClassName();
        }
        // The count includes the component being removed. Script behaviours all share one class
        // ID, so they count as the same kind only when their script classes match.
        if (entry.classID == classID && (classID != kClassMonoBehaviour || BehaviourClassOf(*entry.component) == removedScript))
            ++sameKindCount;
    }
    // With a count of 1 the dependants would lose their last match, so the removal is refused;
    // with 2 or more another one still serves them.
    if (!dependants.empty() && sameKindCount < 2)
    {
        std::string removedName = component.GetClassName();
        if (Behaviour* behaviour = DynamicCastToScriptBehaviour(&component))
        {
            removedName = GetActiveComponentScripting().GetScriptClassName(*behaviour) + " (Script)";
        }
        SetError(error, Format("Can't remove %s because %s depends on it", removedName.c_str(), dependants.c_str()));
        return false;
    }
    if (error != nullptr)
        error->clear();
    return true;
}

// A script behaviour is judged by its script class alone, so one without a class matches nothing.
// Other components go by the managed class of their class ID.
bool IsComponentOfScriptClass(Component& component, ScriptingClassPtr managedClass)
{
    if (managedClass == nullptr)
        return false;
    IComponentScripting& scripting = GetActiveComponentScripting();
    ScriptingClassPtr componentClass = DynamicCastToScriptBehaviour(&component) != nullptr
                                           ? BehaviourClassOf(component)
                                           : scripting.GetManagedClassForClassID(component.GetClassID());
    return componentClass != nullptr && scripting.IsSameOrSubclassOf(componentClass, managedClass);
}
