// The avatar's stored form (version 1): its bones, parents first.
#include "Runtime/Animation/Animator/AnimationStoredRecords.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

// 48 is the sum of the fields: 4 + 4 + 12 + 16 + 12 bytes. The fields below follow the struct's
// declaration order, so a change to AvatarBone must be made here as well.
template<>
struct SerializeTraits<AvatarBone> : SerializeTraitsForPlainRecord<AvatarBone, 48>
{
    static const char* GetTypeString() { return "AvatarBone"; }
    template<class Kind>
    static void Transfer(AvatarBone& data, Kind& transfer)
    {
        transfer.Transfer(data.parentIndex, "m_ParentIndex");
        transfer.Transfer(data.pathHash, "m_ID");
        transfer.Transfer(data.position, "m_Position");
        transfer.Transfer(data.rotation, "m_Rotation");
        transfer.Transfer(data.scale, "m_Scale");
    }
};

namespace
{
constexpr int kAvatarStoredVersion = 1;
}

template<class Kind>
void Avatar::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kAvatarStoredVersion);
    // The bones are stored under the name m_Skeleton, which existing data depends on. The arrays
    // and the constant derived from them are not stored; AwakeAfterLoad builds them.
    TransferListField(transfer, m_Bones, "m_Skeleton", 0);
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Avatar)
