/*
 * Maps 128-bit identifiers to untyped interface pointers in a single process-wide registry.
 */
#include "Runtime/Player/Services/NativeInterfaceRegistry.h"
#include "Runtime/Core/Foundation/Containers/StaticObjectHolder.h"

namespace
{
StaticObjectHolder<NativeInterfaceRegistry> s_NativeInterfaceRegistry("NativeInterfaceRegistry", "Player", kMemManager,
                                                                     16, kStaticObjectCreateAtInitialization, 0);
} // namespace

void* NativeInterfaceRegistry::GetInterface(Identifier identifier) const
{
    const auto found = m_Interfaces.find(identifier);
    return found != m_Interfaces.end() ? found->second : nullptr;
}

// Registering again under the same identifier replaces the earlier pointer. The registry does not
// own what it points to.
void NativeInterfaceRegistry::RegisterInterface(Identifier identifier, void* implementation)
{
    // Null is never stored, so a null from GetInterface means there is no entry.
    if (implementation == nullptr)
        m_Interfaces.erase(identifier);
    else
        m_Interfaces[identifier] = implementation;
}

NativeInterfaceRegistry& GetNativeInterfaceRegistry()
{
    return *s_NativeInterfaceRegistry;
}
