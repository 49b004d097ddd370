#pragma once

// The network manager (class 149) and the master-server client (class 155) in place of their
// stand-ins. Once per process.
void RegisterNetworkClasses();
