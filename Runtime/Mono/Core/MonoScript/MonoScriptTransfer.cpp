#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include <type_traits>
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

namespace
{
constexpr int16_t kMonoScriptVersion = 4;
// Data of this version or older names its assembly by an identifier.
constexpr int16_t kMonoScriptLastAssemblyIdentifierVersion = 1;

// The identifiers of older data as assembly file name and, for the two special ones, namespace.
void ConvertAssemblyIdentifier(const LabelledString& identifier, LabelledString& assemblyName, LabelledString& nameSpace)
{
    if (identifier == "Orlen Engine Special")
    {
        assemblyName = "OrlenEngine.dll";
        nameSpace = "OrlenEngine";
    }
    else if (identifier == "Orlen Editor Special")
    {
        assemblyName = "OrlenEditor.dll";
        nameSpace = "OrlenEditor";
    }
    else
    {
        assemblyName = "Assembly - ";
        assemblyName += identifier;
        assemblyName += ".dll";
    }
}
} // namespace

template<class Kind>
void MonoScript::Transfer(Kind& transfer)
{
    // A script stores the name alone of what a text asset stores.
    NamedObject::Transfer(transfer);
    transfer.SetVersion(kMonoScriptVersion);
    // Nothing here refers to objects.
    if constexpr (Kind::IsRemapping())
        return;
    else
    {
        TRANSFER(m_ExecutionOrder);
        TRANSFER(m_PropertiesHash);
        TRANSFER(m_ClassName);
        TRANSFER(m_Namespace);
        TRANSFER(m_AssemblyName);
        TRANSFER(m_IsEditorScript);
        if constexpr (std::is_same_v<Kind, MatchingRead>)
        {
            if (transfer.IsVersionAtMost(kMonoScriptLastAssemblyIdentifierVersion))
            {
                LabelledString identifier;
                transfer.Transfer(identifier, "m_AssemblyIdentifier");
                if (transfer.DidReadLastField())
                    ConvertAssemblyIdentifier(identifier, m_AssemblyName, m_Namespace);
            }
        }
    }
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(MonoScript)
