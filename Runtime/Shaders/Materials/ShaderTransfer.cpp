/*
 * Carries a shader's stored fields through each transfer kind, converting the dependency list
 * between the instance IDs held in memory and the references held in the stream. A temporary list
 * does the conversion, and the member is rebuilt from it only when the transfer may have changed
 * it.
 */
#include <type_traits>
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

template<class Kind>
void Shader::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    // The list is kept as instance IDs; it travels as references.
    dynamic_array<PPtr<Shader>> dependencies(kMemTempAlloc);
    for (int instanceID : m_Dependencies)
        dependencies.push_back(PPtr<Shader>(instanceID));
    transfer.Transfer(dependencies, "m_Dependencies");
    bool tookDependencies = Kind::IsReading() || Kind::IsRemapping();
    // A matching read that did not read the field leaves the IDs in memory alone, unless the
    // temporary list changed size.
    if constexpr (std::is_same_v<Kind, MatchingRead>)
        tookDependencies = transfer.DidReadLastField() || dependencies.size() != m_Dependencies.size();
    if (tookDependencies)
    {
        m_Dependencies.clear();
        for (const PPtr<Shader>& dependency : dependencies)
            m_Dependencies.push_back(dependency.GetInstanceID());
    }
    // The flag holds no reference, so a remap has nothing left to visit.
    if constexpr (Kind::IsRemapping())
        return;
    else if constexpr (Kind::IsWriting())
    {
        // What this system writes is always resolved ahead of time.
        bool baked = true;
        transfer.Transfer(baked, "m_ShaderIsBaked");
        transfer.Align();
    }
    else
    {
        transfer.Transfer(m_ShaderIsBaked, "m_ShaderIsBaked");
        transfer.Align();
    }
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Shader)
