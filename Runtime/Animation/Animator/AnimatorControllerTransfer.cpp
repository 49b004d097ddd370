// The controller's stored form (version 1): its description, its clips and its state-machine
// behaviours as references, and the map from states to behaviours.
#include <vector>
#include "Runtime/Animation/Animator/AnimationStoredRecords.h"
#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

// Lets the behaviour runs be stored as records of four named fields. A run is a slice of the
// stored positions: first 3 with count 2 means positions 3 and 4.
template<>
struct SerializeTraits<StateMachineBehaviourMap::Entry> : SerializeTraitsForPlainRecord<StateMachineBehaviourMap::Entry, 16>
{
    static const char* GetTypeString() { return "StateMachineBehaviourRun"; }
    template<class Kind>
    static void Transfer(StateMachineBehaviourMap::Entry& data, Kind& transfer)
    {
        transfer.Transfer(data.stateKey, "m_StateKey");
        transfer.Transfer(data.layer, "m_Layer");
        transfer.Transfer(data.first, "m_First");
        transfer.Transfer(data.count, "m_Count");
    }
};

namespace
{
constexpr int kControllerStoredVersion = 1;

// A list of instance IDs stored as a list of references.
template<class T, class Kind, class IDs>
void TransferReferenceList(Kind& transfer, IDs& instanceIDs, const char* name)
{
    // One path serves reading and writing: the IDs go into references, the references are
    // transferred, and the IDs are taken back. When writing, this returns the same list; when
    // reading, the stored one replaces it.
    std::vector<PPtr<T>> references(instanceIDs.size());
    for (size_t i = 0; i < instanceIDs.size(); ++i)
        references[i].SetInstanceID(instanceIDs[i]);
    TransferListField(transfer, references, name, 0);
    // Rebuilt from the references because a read may change their number. The order must hold, as
    // motions index the clips and the behaviour positions index the behaviours.
    instanceIDs.clear();
    for (const PPtr<T>& reference : references)
        instanceIDs.push_back(reference.GetInstanceID());
}
} // namespace

template<class Kind>
void AnimatorController::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kControllerStoredVersion);
    transfer.Transfer(m_Description, "m_Controller");
    TransferReferenceList<AnimationClip>(transfer, m_ClipIDs, "m_AnimationClips");
    TransferReferenceList<Object>(transfer, m_Behaviours, "m_StateMachineBehaviours");
    transfer.Transfer(m_BehaviourMap.entries, "m_StateMachineBehaviourRuns");
    transfer.Transfer(m_BehaviourMap.positions, "m_StateMachineBehaviourPositions");
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(AnimatorController)
