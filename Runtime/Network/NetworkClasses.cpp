/*
 * Registers the two network classes once: the exchange returns the flag's old value, so only the
 * first call gets through.
 */
#include "Runtime/Network/NetworkClasses.h"
#include <utility>
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"

void RegisterNetworkClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterClassCallbacks_NetworkManager();
    RegisterClassCallbacks_MasterServerInterface();
}
