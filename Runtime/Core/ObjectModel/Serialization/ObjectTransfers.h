#pragma once
// The shared transfers and object references, for the routines of engine classes to include at once.
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Serialization/Transfer/Transfers/CommonTransfers.h"
