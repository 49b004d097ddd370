#include "Runtime/Core/ObjectModel/Cloning/ObjectCloning.h"
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/AwakeQueue/AwakeAfterLoadQueue.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/TransferKinds.h"

namespace
{
constexpr int kMonoBehaviourClassID = 114;
constexpr int kRectTransformClassID = 224;
// Read-side option passed besides the clone option; the class transfers decide its meaning.
constexpr uint32_t kTransferCloneReadBit = 1u << 28;
constexpr int32_t kCloneLinearWriteSetting = -2;

CloneScriptSetupFunction gCloneScriptSetup = nullptr;

// Creates an empty object of the source's class, registered under a new run-time ID. The caller
// holds LockInstanceIDMap. Null when the class has no factory (abstract or unregistered).
Object* ProduceCloneOf(Object& source)
{
    Object* clone = CreateObjectOfClass(source.GetClassID(), 0, kMemBaseObject, kCreateObjectDefaultNoLock);
    if (clone != nullptr && clone->GetClassID() == kMonoBehaviourClassID && gCloneScriptSetup != nullptr)
        gCloneScriptSetup(source, *clone);
    return clone;
}

GameObject* ProduceGameObjectClone(const GameObject& source, TempRemapTable& table)
{
    GameObject* clone =
        static_cast<GameObject*>(CreateObjectOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefaultNoLock));
    if (clone == nullptr)
        return nullptr;
    table.Add(source.GetInstanceID(), clone->GetInstanceID());
    // Layer, tag, own active flag and name; the activity in the hierarchy is computed again later.
    source.CopyFieldsForClone(*clone);

    dynamic_array<ComponentEntry>& entries = clone->GetComponentEntriesInternal();
    entries.reserve(source.GetComponentEntries().size());
    for (const ComponentEntry& entry : source.GetComponentEntries())
    {
        if (entry.component == nullptr)
            continue;
        Component* component = static_cast<Component*>(ProduceCloneOf(*entry.component));
        if (component == nullptr)
            continue;
        entries.push_back(ComponentEntry{entry.classID, component});
        component->SetGameObjectInternal(clone);
        table.Add(entry.component->GetInstanceID(), component->GetInstanceID());
    }
    return clone;
}

// Copies the hierarchy below root, depth first in sibling order. Iterative: hierarchies may be
// thousands of levels deep. Each child's copy is linked under its father's copy without messages;
// the copy of root gets no father.
GameObject* ProduceHierarchyClone(const GameObject& root, TempRemapTable& table)
{
    struct Pending
    {
        const GameObject* source;
        Transform* cloneFather;
    };
    dynamic_array<Pending> stack(kMemTempAlloc);
    stack.push_back(Pending{&root, nullptr});
    GameObject* rootClone = nullptr;

    while (!stack.empty())
    {
        const Pending pending = stack.back();
        stack.pop_back();
        GameObject* clone = ProduceGameObjectClone(*pending.source, table);
        if (clone == nullptr)
            continue;
        if (rootClone == nullptr)
            rootClone = clone;

        const Transform* sourceTransform = pending.source->GetTransformComponent();
        Transform* cloneTransform = clone->GetTransformComponent();
        if (cloneTransform != nullptr && pending.cloneFather != nullptr)
        {
            cloneTransform->SetFatherInternal(pending.cloneFather);
            pending.cloneFather->GetChildrenInternal().push_back(cloneTransform);
        }
        if (sourceTransform == nullptr || cloneTransform == nullptr)
            continue;

        cloneTransform->CopyLocalTRS(*sourceTransform);
        cloneTransform->GetChildrenInternal().reserve(sourceTransform->GetChildrenInternal().size());
        // Pushed last child first, so the first child is copied next and the siblings keep their order.
        const Transform::TransformList& children = sourceTransform->GetChildrenInternal();
        for (size_t i = children.size(); i-- > 0;)
        {
            const Transform* child = children[i];
            if (child != nullptr && child->GetGameObjectPtr() != nullptr)
                stack.push_back(Pending{child->GetGameObjectPtr(), cloneTransform});
        }
    }
    return rootClone;
}

GameObject* RootGameObjectToCopy(Object& source)
{
    if (GameObject* gameObject = ObjectCast<GameObject>(&source))
        return gameObject;
    if (Component* component = ObjectCast<Component>(&source))
        return component->GetGameObjectPtr();
    return nullptr;
}

// Undoes a production whose result could not be made: the copies are not awake, not in any list
// and referenced by nothing outside the set, so they are simply destroyed.
void DestroyProducedClones(const TempRemapTable& table)
{
    InstanceIDMapLock lock;
    for (const CloneRemapPair& pair : table)
    {
        Object* clone = FindInstanceIDInMap(pair.cloneID);
        if (Transform* transform = ObjectCast<Transform>(clone))
        {
            transform->GetChildrenInternal().clear();
            transform->SetFatherInternal(nullptr);
        }
        if (GameObject* gameObject = ObjectCast<GameObject>(clone))
            gameObject->GetComponentEntriesInternal().clear();
        if (Component* component = ObjectCast<Component>(clone))
            component->SetGameObjectInternal(nullptr);
    }
    for (const CloneRemapPair& pair : table)
        DestroyObject(FindInstanceIDInMap(pair.cloneID));
}

bool IsRebuiltRatherThanStreamed(const Object& source)
{
    const int classID = source.GetClassID();
    return classID == GameObject::kClassID || classID == Transform::kClassID;
}

// Streams one object into its copy and redirects the copy's references into the copied set. The
// writer is shared by every object of the operation; each write starts at position 0.
void CopyObjectData(Object& source, Object& clone, BlockMemoryCacheWriter& writer, RemapFunctorTempRemapTable& remap)
{
    uint64_t length = 0;
    {
        LinearWrite transfer(kTransferInMemoryCopy, kCloneLinearWriteSetting);
        transfer.GetCursor().InitWrite(writer);
        source.RedirectTransferLinearWrite(transfer);
        length = transfer.GetCursor().GetPosition();
        transfer.GetCursor().EndWrite();
    }
    {
        MemoryCacherReadBlocks reader(writer.GetBlocks(), length, BlockMemoryCacheWriter::kBlockSize);
        LinearRead transfer(kTransferInMemoryCopy | kTransferCloneReadBit, clone.GetMemoryLabel());
        transfer.GetCursor().InitRead(reader, 0, length);
        clone.RedirectTransferLinearRead(transfer);
        transfer.GetCursor().EndRead();
    }
    IdRemap transfer(kTransferInMemoryCopy, true);
    transfer.SetGenerateIDFunctor(&remap);
    clone.RedirectTransferIdRemap(transfer);
}

void CopyClonedData(const TempRemapTable& table)
{
    BlockMemoryCacheWriter writer(kMemTempAlloc);
    RemapFunctorTempRemapTable remap(table);
    for (const CloneRemapPair& pair : table)
    {
        Object* source = FindInstanceIDInMap(pair.sourceID);
        Object* clone = FindInstanceIDInMap(pair.cloneID);
        if (source == nullptr || clone == nullptr || IsRebuiltRatherThanStreamed(*source))
            continue;
        CopyObjectData(*source, *clone, writer, remap);
    }
}

// Steps shared by both entry points: production under the lock, the data copy, the name.
Object* ProduceAndCopy(Object& source, TempRemapTable& table)
{
    {
        InstanceIDMapLock lock;
        if (GameObject* root = RootGameObjectToCopy(source))
        {
            ProduceHierarchyClone(*root, table);
        }
        else if (Object* clone = ProduceCloneOf(source))
        {
            table.Add(source.GetInstanceID(), clone->GetInstanceID());
        }
    }
    table.SortBySourceID();

    Object* result = FindInstanceIDInMap(table.FindClone(source.GetInstanceID()));
    if (result == nullptr)
    {
        // Only a component whose class has no factory gets here with copies made: drop them
        // rather than leave an unreachable, never awakened hierarchy in the scene.
        DestroyProducedClones(table);
        return nullptr;
    }

    CopyClonedData(table);

    // For a component the name is its game object's, and only the result gets the suffix.
    const std::string name = std::string(result->GetName()) + "(Clone)";
    result->SetName(name.c_str());
    return result;
}
} // namespace

Object* CloneObject(Object& source)
{
    TempRemapTable table;
    Object* result = ProduceAndCopy(source, table);
    if (result != nullptr)
        AwakeAndActivateClonedObjects(table);
    return result;
}

Object* CloneObjectWithTransform(Object& source, const Vector3f& position, const Quaternionf& rotation,
                                 TempRemapTable& table)
{
    Object* result = ProduceAndCopy(source, table);
    // A copied component sits on the copy of the root game object, so either way this is the root.
    GameObject* root = result != nullptr ? RootGameObjectToCopy(*result) : nullptr;
    Transform* transform = root != nullptr ? root->GetTransformComponent() : nullptr;
    if (transform == nullptr)
        return result;
    if (transform->GetClassID() == kRectTransformClassID)
        transform->AwakeAfterLoad(kAwakeAttachedToInactive);
    transform->SetPosition(position);
    transform->SetRotation(rotation);
    return result;
}

void AwakeAndActivateClonedObjects(const TempRemapTable& table)
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    queue.Reserve(table.size());
    for (const CloneRemapPair& pair : table)
    {
        Object* clone = FindInstanceIDInMap(pair.cloneID);
        if (clone == nullptr)
            continue;
        clone->SetHideFlags(0);
        queue.Add(*clone);
    }
    queue.AwakeAll(kAwakeCreatedFromCode, false);
}

void SetCloneScriptSetupFunction(CloneScriptSetupFunction function)
{
    gCloneScriptSetup = function;
}
