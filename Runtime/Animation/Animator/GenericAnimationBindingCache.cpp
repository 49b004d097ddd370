/*
 * Turns a curve's binding, which names a class and a hashed property path, into a BoundCurve that
 * can be read and written without another search. BindGeneric and BindPPtr choose a route: a
 * registered custom binding, a script field, a native field or the active flag. The two field
 * routes search a sorted list, built from the class's type tree the first time it is needed, and
 * add the found offset to the object's base address. The Get and Set functions at the end then
 * work from the BoundCurve alone. One cache is shared through gCache, and its script lists are
 * dropped whenever the script cache reset runs.
 */
#include "Runtime/Animation/Animator/GenericAnimationBindingCache.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/ScriptingManager/ScriptingManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/TreeBuild.h"
#include "Runtime/Serialization/Transfer/TypeTree.h"

namespace
{
// Set in a tree offset that counts from the script instance instead of the native object.
// CollectFields strips it before storing, so 0x80000018 is listed as managed offset 24.
constexpr uint32_t kManagedOffsetBit = 0x80000000u;
constexpr uint32_t kNotAnimatableFlag = 0x800000u;
// A UInt8 node is taken for a bool only with this flag; without it the byte is not listed at all.
constexpr uint32_t kBoolLikeByteFlag = 0x100u;
// A float turns a flag on only beyond this size in either direction: 0.001 itself is still off,
// -0.5 is on.
constexpr float kBoolThreshold = 0.001f;

GenericAnimationBindingCache* gCache = nullptr;

void ResetScriptCache()
{
    // The constructor registers this callback before gCache is assigned, so a null cache has to be
    // allowed for.
    if (gCache != nullptr)
        gCache->ClearScriptCache();
}

// The MonoBehaviour on the game object that runs the script (which must be a MonoScript).
MonoBehaviour* FindBehaviourRunning(GameObject& gameObject, int32_t script)
{
    Object* scriptObject = ResolveInstanceIDToObject(script);
    if (scriptObject == nullptr || !scriptObject->IsDerivedFrom(kClassMonoScript))
        return nullptr;
    // With two behaviours of the same script on the object, the first in component order is the
    // one bound.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (auto* behaviour = ObjectCast<MonoBehaviour>(gameObject.GetComponentAt(i)))
            if (behaviour->GetScriptInstanceID() == script)
                return behaviour;
    return nullptr;
}

uint8_t* ManagedInstanceBase(const MonoBehaviour& behaviour) { return reinterpret_cast<uint8_t*>(behaviour.GetInstance()); }

// Walks the tree depth-first from the root's children with the running path hash, appending the
// float and bool fields whose offsets belong to the wanted side (native or managed).
void CollectFields(const TypeTreeIterator& first, uint32_t parentRunning, bool topLevel, bool managed,
                   std::vector<GenericAnimationBindingCache::PropertyEntry>& entries)
{
    for (TypeTreeIterator node = first; !node.IsNull(); node = node.NextSibling())
    {
        // The parent's unfinished hash is carried on, so no path string is built: a field x inside
        // a top-level m_Offset gets the hash of "m_Offset.x". FinishStringHash is applied only to
        // the copy that is stored.
        const uint32_t running = topLevel ? ContinueStringHash(kStringHashSeed, node.Name())
                                          : ContinueStringHash(ContinueStringHash(parentRunning, "."), node.Name());
        const TypeTreeNode& data = *node.GetNode();
        const uint32_t offset = node.ByteOffset();
        // Native and managed offsets count from different bases, so one list must never mix them.
        const bool usable = offset != TypeTree::kNoByteOffset && ((offset & kManagedOffsetBit) != 0) == managed;
        int32_t kind = 0;
        if ((data.metaFlags & kNotAnimatableFlag) == 0)
        {
            const char* type = node.Type();
            if (std::strcmp(type, "float") == 0)
                kind = kBoundFloat;
            else if (std::strcmp(type, "bool") == 0 || (std::strcmp(type, "UInt8") == 0 && (data.metaFlags & kBoolLikeByteFlag) != 0))
                kind = kBoundBool;
        }
        if (kind != 0 && usable)
            entries.push_back({FinishStringHash(running), int32_t(offset & ~kManagedOffsetBit), kind, -1});
        // Goes down whether or not the node itself was listed, since a struct is neither float nor
        // bool but its members may be.
        CollectFields(node.FirstChild(), running, false, managed, entries);
    }
}

void SortEntries(std::vector<GenericAnimationBindingCache::PropertyEntry>& entries)
{
    // Stable, so entries of equal hash keep the order they were collected in and Find answers with
    // the earliest.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.hash < b.hash; });
}
} // namespace

const GenericAnimationBindingCache::PropertyEntry* GenericAnimationBindingCache::PropertyList::Find(uint32_t hash) const
{
    // The binary search depends on SortEntries having run. It stops at the first entry not below
    // the hash, which may belong to a larger hash or be the end, so both are checked.
    const auto it = std::lower_bound(entries.begin(), entries.end(), hash, [](const PropertyEntry& e, uint32_t h) { return e.hash < h; });
    return it != entries.end() && it->hash == hash ? &*it : nullptr;
}

GenericAnimationBindingCache::GenericAnimationBindingCache() : m_IsActiveHash(AnimatorStringToHash("m_IsActive"))
{
    GetCallbackListRegistry().resetScriptCaches.Register(&ResetScriptCache);
}

GenericAnimationBindingCache::~GenericAnimationBindingCache()
{
    GetCallbackListRegistry().resetScriptCaches.Unregister(&ResetScriptCache);
    // The property lists are owned here. The custom bindings are only pointed at and are left
    // alone.
    for (PropertyList*& list : m_NativeLists)
        ORLEN_DELETE(list, kMemAnimation);
    ClearScriptCache();
}

void GenericAnimationBindingCache::ClearScriptCache()
{
    // Curves already bound keep no pointer into these lists, as Lookup copies what it needs out of
    // the entry. The vector is emptied too, or ScriptList would go on comparing against freed
    // lists.
    for (PropertyList* list : m_ScriptLists)
        ORLEN_DELETE(list, kMemAnimation);
    m_ScriptLists.clear();
}

void GenericAnimationBindingCache::RegisterBinding(int classID, int customType, IAnimationBinding* binding)
{
    // Each registration is recorded, even one whose custom type has no slot. A second binding for
    // the same type takes the slot over from the first, whatever its class ID.
    m_Registrations.push_back({classID, customType});
    if (customType >= 0 && customType < kCustomBindingTypes)
        m_CustomBindings[customType] = binding;
}

IAnimationBinding* GenericAnimationBindingCache::GetCustomBinding(int customType) const
{
    // A type out of range and one nobody registered both answer null, which BindCustom turns into
    // a failed bind.
    return customType >= 0 && customType < kCustomBindingTypes ? m_CustomBindings[customType] : nullptr;
}

const GenericAnimationBindingCache::PropertyList& GenericAnimationBindingCache::NativeList(Object& object)
{
    const int classID = object.GetClassIDVirtual();
    // A reference to the array's slot, so the list made below is kept for the next call. It holds
    // offsets and no addresses, which lets one object's tree serve later objects of the class.
    PropertyList*& slot = m_NativeLists[classID];
    if (slot == nullptr)
    {
        slot = ORLEN_NEW(PropertyList, kMemAnimation)();
        slot->classID = classID;
        TypeTree tree;
        BuildTypeTreeOfObject(object, tree, 0);
        CollectFields(tree.Root().FirstChild(), kStringHashSeed, true, false, slot->entries);
        SortEntries(slot->entries);
    }
    return *slot;
}

const GenericAnimationBindingCache::PropertyList& GenericAnimationBindingCache::ScriptList(Object& object)
{
    auto& behaviour = static_cast<MonoBehaviour&>(object);
    const ScriptingClassPtr klass = behaviour.GetClass();
    // Lists are told apart by script class, so behaviours of one class share a list. The scan is
    // linear over the classes bound so far.
    for (PropertyList* list : m_ScriptLists)
        if (list->scriptClass == klass)
            return *list;
    auto* list = ORLEN_NEW(PropertyList, kMemAnimation)();
    list->classID = kClassMonoBehaviour;
    list->scriptClass = klass;
    // The tree with the managed fields' offsets inside the script instance.
    TypeTree tree;
    const ClassRecord* record = FindClassRecord(kClassMonoBehaviour);
    TreeBuild transfer(tree, 0, &behaviour, record != nullptr ? record->size : 0);
    // Has to come before the transfer walks the behaviour's fields. BindScript has already made
    // sure that there is an instance.
    transfer.SetManagedRegion(behaviour.GetInstance(), GetScriptingClassInstanceSize(klass));
    behaviour.RedirectTransferTreeBuild(transfer);
    // Takes the managed side only, because Lookup will add these offsets to the script instance's
    // address.
    CollectFields(tree.Root().FirstChild(), kStringHashSeed, true, true, list->entries);
    // Top-level fields that reference engine objects.
    std::vector<ScriptingFieldPtr> fields;
    // Climbs the parent chain so that reference fields declared in base classes are listed as
    // well.
    for (ScriptingClassPtr c = klass; c != nullptr; c = GetScriptingClassParent(c))
        CollectScriptingClassFields(c, fields);
    for (ScriptingFieldPtr field : fields)
    {
        const ScriptingClassPtr fieldClass = GetScriptingClassFromType(GetScriptingFieldType(field));
        if (fieldClass == nullptr)
            continue;
        const int classID = GetClassIDForManagedClass(fieldClass);
        // Fields whose type maps to no engine class, or to MonoBehaviour itself, get no entry and
        // so cannot be bound.
        if (classID <= 0 || classID == kClassMonoBehaviour)
            continue;
        // The hash is of the bare field name, as these are top-level fields. The class ID stored
        // here is what Lookup later answers as the value type.
        list->entries.push_back({AnimatorStringToHash(GetScriptingFieldName(field)), GetScriptingFieldOffset(field), kBoundPPtr, classID});
    }
    // The reference fields were appended behind the tree's fields, so the whole list is sorted
    // only now.
    SortEntries(list->entries);
    m_ScriptLists.push_back(list);
    return *list;
}

int32_t GenericAnimationBindingCache::Lookup(const PropertyList& list, const GenericBinding& binding, uint8_t* base, Object& target,
                                             BoundCurve& bound)
{
    const PropertyEntry* entry = list.Find(binding.attribute);
    // Cleared before the first way out, so a failed bind leaves nothing of an earlier target
    // behind.
    bound = BoundCurve();
    if (entry == nullptr || base == nullptr)
        return kBindFailed;
    // The curve's sort must fit the field's: a float curve on a reference field fails, as does a
    // reference curve on a float. A reference field whose entry holds class ID 21 answers 21.
    int32_t result = kBindFailed;
    if (binding.isPPtrCurve == 0 && entry->kind == kBoundBool)
        result = kAnimationBoolValueType;
    else if (binding.isPPtrCurve == 0 && entry->kind == kBoundFloat)
        result = kAnimationFloatValueType;
    else if (binding.isPPtrCurve != 0 && entry->kind == kBoundPPtr)
        result = entry->classID;
    if (result == kBindFailed)
        return kBindFailed;
    // A plain address inside the target, which is valid only while that object, or its script
    // instance, stays where it is.
    bound.targetPtr = base + entry->offset;
    bound.targetType = entry->kind;
    bound.targetObject = &target;
    return result;
}

int32_t GenericAnimationBindingCache::BindCustom(const GenericBinding& binding, Transform& target, BoundCurve& bound)
{
    bound = BoundCurve();
    GameObject* gameObject = target.GetGameObjectPtr();
    if (gameObject == nullptr)
        return kBindFailed;
    // The class alone can't tell one script's behaviour from another's, so MonoBehaviour targets
    // are found by their script.
    Object* component = binding.classID == kClassMonoBehaviour ? FindBehaviourRunning(*gameObject, binding.script)
                                                                : gameObject->FindComponentDerivedFrom(binding.classID);
    IAnimationBinding* custom = GetCustomBinding(binding.customType);
    if (component == nullptr || custom == nullptr)
        return kBindFailed;
    uint64_t value = 0;
    // The custom binding can still refuse the property. Whatever it puts into value travels in the
    // bound curve, for use when the curve is read or written.
    const int32_t type = custom->GetValueType(component, binding, value);
    if (type == kBindFailed)
        return kBindFailed;
    bound = BoundCurve::Custom(value, component, binding.customType, custom);
    return type;
}

int32_t GenericAnimationBindingCache::BindScript(const GenericBinding& binding, Transform& target, BoundCurve& bound)
{
    bound = BoundCurve();
    GameObject* gameObject = target.GetGameObjectPtr();
    MonoBehaviour* behaviour = gameObject != nullptr ? FindBehaviourRunning(*gameObject, binding.script) : nullptr;
    // Without an instance there is no base for the offsets and no region to build the field list
    // from.
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
        return kBindFailed;
    return Lookup(ScriptList(*behaviour), binding, ManagedInstanceBase(*behaviour), *behaviour, bound);
}

int32_t GenericAnimationBindingCache::BindGeneric(const GenericBinding& binding, Transform& target, BoundCurve& bound)
{
    bound = BoundCurve();
    // Asked first: a custom binding on a MonoBehaviour must reach its registered handler and not
    // the search through the script's fields.
    if (binding.customType != 0)
        return BindCustom(binding, target, bound);
    if (binding.classID == kClassMonoBehaviour)
        return BindScript(binding, target, bound);
    // Succeeds with bound left cleared, so there is no target to write through.
    if (binding.classID == kClassAnimator)
        return kAnimationFloatValueType; // the controller takes the curve as a parameter
    GameObject* gameObject = target.GetGameObjectPtr();
    if (gameObject == nullptr)
        return kBindFailed;
    if (binding.classID == kClassGameObject)
    {
        // The Animator's own object is never switched off by its curves.
        if (binding.attribute != m_IsActiveHash || binding.path == 0)
            return kBindFailed;
        // No targetPtr is set: the flag is read and written through the GameObject's own
        // functions.
        bound.targetType = kBoundGameObjectActive;
        bound.targetObject = gameObject;
        return kAnimationBoolValueType;
    }
    if (binding.classID >= kNativeClassSlots)
        return kBindFailed;
    Component* component = gameObject->FindComponentDerivedFrom(binding.classID);
    if (component == nullptr)
        return kBindFailed;
    // Native offsets count from the start of the component object itself.
    return Lookup(NativeList(*component), binding, reinterpret_cast<uint8_t*>(component), *component, bound);
}

int32_t GenericAnimationBindingCache::BindPPtr(const GenericBinding& binding, Transform& target, BoundCurve& bound)
{
    bound = BoundCurve();
    if (binding.customType != 0)
        return BindCustom(binding, target, bound);
    if (binding.classID == kClassMonoBehaviour)
        return BindScript(binding, target, bound);
    // The native lists hold only floats and bools, so an object reference on a native component
    // can be bound only through a custom binding.
    return kBindFailed;
}

GenericAnimationBindingCache* GetGenericAnimationBindingCache() { return gCache; }

void CreateGenericAnimationBindingCache()
{
    // A second call keeps the existing cache along with its registrations.
    if (gCache == nullptr)
        gCache = ORLEN_NEW(GenericAnimationBindingCache, kMemAnimation)();
}

void DestroyGenericAnimationBindingCache()
{
    ORLEN_DELETE(gCache, kMemAnimation);
    // Cleared so that GetGenericAnimationBindingCache answers null from here on and a later create
    // makes a new cache.
    gCache = nullptr;
}

float GetBoundCurveFloatValue(const BoundCurve& bound)
{
    switch (bound.targetType)
    {
        case kBoundFloat: return *static_cast<const float*>(bound.targetPtr);
        // Any non-zero byte reads as 1, so a field holding 2 still gives 1.0.
        case kBoundBool: return *static_cast<const uint8_t*>(bound.targetPtr) != 0 ? 1.0f : 0.0f;
        case kBoundGameObjectActive: return static_cast<GameObject*>(bound.targetObject)->IsSelfActive() ? 1.0f : 0.0f;
        case kUnboundCurve: return 0.0f;
        default: return bound.customBinding != nullptr ? bound.customBinding->GetFloatValue(bound) : 0.0f;
    }
}

bool SetBoundCurveFloatValue(const BoundCurve& bound, float value)
{
    // Only the two cases that write straight into a field report a change; the active flag and
    // custom bindings answer false whatever they did.
    switch (bound.targetType)
    {
        case kBoundGameObjectActive:
            static_cast<GameObject*>(bound.targetObject)->SetActive(value > kBoolThreshold || value < -kBoolThreshold);
            return false;
        case kBoundBool:
        {
            uint8_t& field = *static_cast<uint8_t*>(bound.targetPtr);
            // Stores exactly 0 or 1. NaN fails the comparison and is stored as 0.
            const uint8_t stored = std::fabs(value) > kBoolThreshold ? 1 : 0;
            const bool changed = field != stored;
            field = stored;
            return changed;
        }
        case kBoundFloat:
        {
            float& field = *static_cast<float*>(bound.targetPtr);
            // An exact comparison: the smallest difference counts as a change, and writing NaN
            // reports one each time.
            const bool changed = field != value;
            field = value;
            return changed;
        }
        case kUnboundCurve: return false;
        default:
            if (bound.customBinding != nullptr)
                bound.customBinding->SetFloatValue(bound, value);
            return false;
    }
}

int32_t GetBoundCurvePPtrValue(const BoundCurve& bound)
{
    if (bound.targetType == kBoundPPtr)
    {
        // The field holds the managed wrapper, not an ID, so it is translated on the way out; the
        // setter does the reverse.
        const ScriptingObjectPtr wrapper = *static_cast<const ScriptingObjectPtr*>(bound.targetPtr);
        return GetInstanceIDFromScriptingWrapper(wrapper);
    }
    // 0 stands for no object here.
    if (bound.targetType == kUnboundCurve || bound.customBinding == nullptr)
        return 0;
    return bound.customBinding->GetPPtrValue(bound);
}

bool SetBoundCurvePPtrValue(const BoundCurve& bound, int32_t instanceID)
{
    if (bound.targetType == kBoundPPtr)
    {
        ScriptingObjectPtr& field = *static_cast<ScriptingObjectPtr*>(bound.targetPtr);
        // Makes the wrapper when the object has none yet. The change test then compares wrappers,
        // not instance IDs.
        const ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(ResolveInstanceIDToObject(instanceID));
        const bool changed = field != wrapper;
        field = wrapper;
        return changed;
    }
    if (bound.targetType != kUnboundCurve && bound.customBinding != nullptr)
        bound.customBinding->SetPPtrValue(bound, instanceID);
    return false;
}
