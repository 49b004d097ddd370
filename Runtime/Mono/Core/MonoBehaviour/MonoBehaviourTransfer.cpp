#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include <type_traits>
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldTransfer.h"

template<class Kind>
void MonoBehaviour::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    PPtr<MonoScript> script(m_Script);
    transfer.Transfer(script, "m_Script");
    if constexpr (Kind::IsRemapping())
    {
        // A changed script rebinds before its fields are remapped.
        if (transfer.GetWriteBack())
            SetScript(script.GetInstanceID());
    }
    else
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
        if constexpr (Kind::IsReading())
            SetScriptWhileReading(script.GetInstanceID(), transfer.GetOptions());
    }
    if (ScriptingObjectPtr instance = GetInstance())
    {
        // Former names of the script's fields are registered under its class name.
        if constexpr (std::is_same_v<Kind, MatchingRead>)
            transfer.SetExpectedType(GetScriptingClassName(GetClass()));
        if constexpr (Kind::IsReading())
        {
            UnfitScriptReferenceScope unfit(m_UnfitStoredReferences);
            TransferScriptFields(transfer, instance, GetClass(), GetScriptCache());
        }
        else
        {
            TransferScriptFields(transfer, instance, GetClass(), GetScriptCache());
        }
    }
}

template void MonoBehaviour::Transfer<LinearWrite>(LinearWrite&);
template void MonoBehaviour::Transfer<LinearRead>(LinearRead&);
template void MonoBehaviour::Transfer<LinearReadSwapped>(LinearReadSwapped&);
template void MonoBehaviour::Transfer<IdRemap>(IdRemap&);
template void MonoBehaviour::Transfer<TreeBuild>(TreeBuild&);
template void MonoBehaviour::Transfer<MatchingRead>(MatchingRead&);

ORLEN_IMPLEMENT_TRANSFER_SLOTS(MonoBehaviour)
