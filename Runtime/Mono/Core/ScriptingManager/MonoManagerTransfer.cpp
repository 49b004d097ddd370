/*
 * Moves the manager's script references and assembly names through a transfer. A remapping
 * transfer visits the references alone, as names hold none; other kinds handle the scripts first
 * and then the names.
 */
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"
#include <type_traits>
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Mono/Core/MonoScript/MonoScript.h"

namespace
{
constexpr int16_t kMonoManagerVersion = 2;
}

template<class Kind>
void MonoManager::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kMonoManagerVersion);
    if constexpr (Kind::IsRemapping())
    {
        for (PPtr<MonoScript>& script : m_Scripts)
            transfer.Transfer(script, "data");
        // New IDs can break the order and create duplicates: 10 and 20 remapped to 7 and 3 must
        // become 3, 7 for AddScript's binary search.
        if (transfer.GetWriteBack())
            SortScripts();
        return;
    }
    else
    {
        // Each element is always 4 + 8 bytes; the reference transfer maps file-local pairs when
        // the transfer asks for them.
        TransferListField(transfer, m_Scripts, "m_Scripts", 0, "set");
        // The stored order need not be instance ID order.
        if constexpr (Kind::IsReading())
            SortScripts();
        TransferListField(transfer, m_AssemblyNames, "m_AssemblyNames", 0);
    }
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(MonoManager)
