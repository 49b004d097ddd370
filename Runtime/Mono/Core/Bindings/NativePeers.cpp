#include "Runtime/Mono/Core/Bindings/NativePeers.h"
#include <mutex>
#include <unordered_map>
#include <vector>
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"

namespace
{
std::mutex gPeersMutex;
// Keyed by the record: an owner's first field leads back to it.
std::unordered_map<void*, NativePeerRelease>& Peers()
{
    // Never destroyed: finalisers may still run while the process exits.
    static auto* const peers = new std::unordered_map<void*, NativePeerRelease>();
    return *peers;
}
} // namespace

void AttachNativePeer(ScriptingObjectPtr owner, void* peer, NativePeerRelease release)
{
    if (owner == nullptr || peer == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(gPeersMutex);
        Peers()[peer] = release;
    }
    SetNativePointerOnScriptingWrapper(owner, peer);
}

void* DetachNativePeer(ScriptingObjectPtr owner)
{
    void* peer = GetNativePointerFromScriptingWrapper(owner);
    if (peer == nullptr)
        return nullptr;
    SetNativePointerOnScriptingWrapper(owner, nullptr);
    std::lock_guard<std::mutex> lock(gPeersMutex);
    // An owner finalised after the shutdown still points at the record the shutdown let go of.
    return Peers().erase(peer) != 0 ? peer : nullptr;
}

int ReleaseRemainingNativePeers()
{
    std::vector<std::pair<void*, NativePeerRelease>> remaining;
    {
        std::lock_guard<std::mutex> lock(gPeersMutex);
        remaining.assign(Peers().begin(), Peers().end());
        Peers().clear();
    }
    // Outside the lock, so that a release may itself touch the registry.
    for (auto& [peer, release] : remaining)
        release(peer);
    return static_cast<int>(remaining.size());
}

int GetAttachedNativePeerCount()
{
    std::lock_guard<std::mutex> lock(gPeersMutex);
    return static_cast<int>(Peers().size());
}
