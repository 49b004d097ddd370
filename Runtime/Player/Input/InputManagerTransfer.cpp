#include <type_traits>
#include "Runtime/Core/Foundation/Utilities/FNVHash.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Player/Input/InputManager.h"

namespace
{
constexpr int16_t kInputAxisStoredVersion = 3;
// The axis list, the key names, the sensitivity and the type carry this flag in stored trees.
constexpr uint32_t kInputFieldMetaFlags = 0x800;

// A key field is stored as its name. Reading converts a stored name with StringToKey (an unknown
// name becomes 0); a matching read that finds no stored field leaves the code as it was.
template<class Kind>
void TransferKeyName(Kind& transfer, int32_t& keyCode, const char* name)
{
    LabelledString keyName;
    if constexpr (!Kind::IsReading())
        keyName = KeyToString(keyCode).c_str();
    transfer.Transfer(keyName, name, kInputFieldMetaFlags);
    if constexpr (std::is_same_v<Kind, MatchingRead>)
    {
        if (!transfer.DidReadLastField())
            return;
    }
    if constexpr (Kind::IsReading())
        keyCode = StringToKey(keyName.c_str());
}
} // namespace

template<>
struct SerializeTraits<InputAxis>
{
    static const char* GetTypeString() { return "InputAxis"; }
    template<class Kind>
    static void Transfer(InputAxis& axis, Kind& transfer)
    {
        transfer.SetVersion(kInputAxisStoredVersion);
        transfer.Transfer(axis.m_Name, "m_Name");
        if constexpr (Kind::IsReading())
            axis.nameHash = ComputeFNVHash(axis.m_Name.c_str());
        transfer.Transfer(axis.descriptiveName, "descriptiveName");
        transfer.Transfer(axis.descriptiveNegativeName, "descriptiveNegativeName");
        TransferKeyName(transfer, axis.negativeButton, "negativeButton");
        TransferKeyName(transfer, axis.positiveButton, "positiveButton");
        TransferKeyName(transfer, axis.altNegativeButton, "altNegativeButton");
        TransferKeyName(transfer, axis.altPositiveButton, "altPositiveButton");
        transfer.Transfer(axis.gravity, "gravity");
        transfer.Transfer(axis.dead, "dead");
        transfer.Transfer(axis.sensitivity, "sensitivity", kInputFieldMetaFlags);
        transfer.Transfer(axis.snap, "snap");
        transfer.Transfer(axis.invert, "invert");
        transfer.Align();
        transfer.Transfer(axis.type, "type", kInputFieldMetaFlags);
        transfer.Transfer(axis.axis, "axis");
        transfer.Transfer(axis.joyNum, "joyNum");
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    // Seven string lengths, three floats, two bytes padded to four, three integers.
    static constexpr uint32_t kMinimumStoredSize = 56;
};

template<class Kind>
void InputManager::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    // The axes hold no object references: a remap pass visits nothing.
    if constexpr (!Kind::IsRemapping())
    {
        bool storedBeforeUIAxes = false;
        if constexpr (std::is_same_v<Kind, MatchingRead>)
            storedBeforeUIAxes = transfer.IsVersionAtMost(1);
        TransferListField(transfer, m_Axes, "m_Axes", kInputFieldMetaFlags);
        if (storedBeforeUIAxes)
            AddUIAxes();
    }
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(InputManager)
