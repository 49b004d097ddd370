#pragma once
#include <cstdint>

// A UDP port of every interface that nothing on this machine holds just now (the kernel's pick for
// port 0), for a server that a test or a benchmark starts in another program; 0 when no socket
// could be bound.
uint16_t FreeUdpPort();
