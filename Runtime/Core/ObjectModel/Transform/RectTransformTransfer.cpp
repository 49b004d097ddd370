// The transfer slots of RectTransform: Transform's stored form, then the five layout vectors.
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformTransfer.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"

// One template body handles each kind of transfer, so the names, order and flags of the fields
// cannot differ from one kind to another. Renaming, moving or adding a call here therefore changes
// the form for all kinds at once.
template<class Kind>
void RectTransform::Transfer(Kind& transfer)
{
    Transform::Transfer(transfer);
    transfer.TransferWithOwnFlags(m_AnchorMin, "m_AnchorMin", 0, kMetaCompactRecord);
    transfer.TransferWithOwnFlags(m_AnchorMax, "m_AnchorMax", 0, kMetaCompactRecord);
    transfer.TransferWithOwnFlags(m_AnchoredPosition, "m_AnchoredPosition", 0, kMetaCompactRecord);
    transfer.TransferWithOwnFlags(m_SizeDelta, "m_SizeDelta", 0, kMetaCompactRecord);
    transfer.TransferWithOwnFlags(m_Pivot, "m_Pivot", 0, kMetaCompactRecord);
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(RectTransform)
