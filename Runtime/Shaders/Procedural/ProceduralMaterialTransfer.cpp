/*
 * Moves a procedural material's fields to and from stored data through one template that serves
 * every transfer kind. A remapping transfer visits just the object references and returns early.
 * The other kinds share one field order, which is the stored layout, with branches where reading
 * needs defaults, older data or flag repairs. After a read the inputs are flagged so that the next
 * generation pass sends their values to the kit.
 */
#include <type_traits>
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferHash128.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/Procedural/ProceduralTexture.h"
#include "Runtime/Shaders/Procedural/SubstanceArchive.h"

namespace
{
// Data of this version or older holds one m_MaximumSize for both edges.
constexpr int16_t kLastVersionWithMaximumSize = 2;
constexpr uint32_t kFlagsClearedAfterReading = kProceduralFlagDefaultLoadingBehavior | kProceduralFlagCacheStale;
}

template<class Kind>
void ProceduralMaterial::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    if constexpr (Kind::IsRemapping())
    {
        TransferListField(transfer, m_Textures, "m_Textures", 0);
        transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
        for (SubstanceInput& input : m_Data.inputs)
            transfer.Transfer(input.value.texture, "texture");
        m_Data.flags &= ~kProceduralFlagCacheStale;
        return;
    }
    else
    {
        bool readEdges = true;
        if constexpr (std::is_same_v<Kind, MatchingRead>)
        {
            if (transfer.IsVersionAtMost(kLastVersionWithMaximumSize))
            {
                // Seeding with m_Width gives both edges a defined value even if the field is
                // absent. A stored 512 gives 512 by 512.
                int32_t maximumSize = m_Width;
                transfer.Transfer(maximumSize, "m_MaximumSize");
                m_Width = m_Height = maximumSize;
                readEdges = false;
            }
        }
        if (readEdges)
        {
            transfer.Transfer(m_Width, "m_Width");
            transfer.Transfer(m_Height, "m_Height");
        }
        if constexpr (std::is_same_v<Kind, MatchingRead>)
        {
            transfer.Transfer(m_GenerateMipmaps, "m_GenerateMipmaps");
            if (!transfer.DidReadLastField())
                m_GenerateMipmaps = true;
        }
        else
        {
            transfer.Transfer(m_GenerateMipmaps, "m_GenerateMipmaps");
        }
        transfer.Align();
        TransferListField(transfer, m_Textures, "m_Textures", 0);
        transfer.Transfer(m_Data.flags, "m_Flags");
        if constexpr (Kind::IsReading())
        {
            // The old flag bit supplies the default, so this must come before the bit is cleared
            // and before m_LoadingBehavior is transferred, which can replace it. Stored flags of
            // 0x20011 give behaviour 1 and leave 0x10.
            m_Data.loadingBehavior = (m_Data.flags & kProceduralFlagDefaultLoadingBehavior) != 0 ? 1 : 0;
            m_Data.flags &= ~kFlagsClearedAfterReading;
        }
        else
        {
            m_Data.flags &= ~kProceduralFlagCacheStale;
        }
        transfer.Transfer(m_Data.loadingBehavior, "m_LoadingBehavior");
        transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
        TransferListField(transfer, m_Data.inputs, "m_Inputs", 0);
        if constexpr (Kind::IsReading())
        {
            // A hint request does not outlive loading, and each value counts as not yet pushed:
            // flags 0x6 become 0xA.
            for (SubstanceInput& input : m_Data.inputs)
                input.flags = (input.flags & ~kSubstanceInputHint) | kSubstanceInputMustPush;
        }
        transfer.Transfer(m_Data.prototypeName, "m_PrototypeName");
        transfer.Align();
        transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
        transfer.Transfer(m_Data.hash, "m_Hash");
        // The fallback follows the transfer, so writing an empty name stores it empty and fills it
        // in memory afterwards.
        if (m_Data.prototypeName.empty())
            m_Data.prototypeName = GetName();
    }
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(ProceduralMaterial)
