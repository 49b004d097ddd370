#pragma once

// The network manager (class 149) in place of its stand-in. Once per process.
void RegisterNetworkClasses();
