/*
 * Defines the one Transfer routine that writes, reads, remaps and describes a text asset,
 * depending on the Kind it is instantiated with.
 */
#include "Runtime/Core/ObjectModel/TextAssets/TextAsset.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

namespace
{
// The contents' node carries this flag in stored type trees besides hide-in-inspector.
constexpr uint32_t kTextAssetScriptMetaFlags = 0x4000000 | kMetaHideInInspector;
}

template<class Kind>
void TextAsset::Transfer(Kind& transfer)
{
    // The base goes first, which puts the name ahead of the contents in the stream, and it runs
    // for the remap pass too.
    Super::Transfer(transfer);
    // Text holds no object references.
    if constexpr (Kind::IsRemapping())
        return;
    transfer.Transfer(m_Script, "m_Script", kTextAssetScriptMetaFlags);
    transfer.Transfer(m_PathName, "m_PathName", kMetaHideInInspector);
}

// The template's body is visible only here, so a further transfer kind needs its own line or its
// users fail to link.
template void TextAsset::Transfer<LinearWrite>(LinearWrite&);
template void TextAsset::Transfer<LinearRead>(LinearRead&);
template void TextAsset::Transfer<LinearReadSwapped>(LinearReadSwapped&);
template void TextAsset::Transfer<IdRemap>(IdRemap&);
template void TextAsset::Transfer<TreeBuild>(TreeBuild&);
template void TextAsset::Transfer<MatchingRead>(MatchingRead&);

ORLEN_IMPLEMENT_TRANSFER_SLOTS(TextAsset)
