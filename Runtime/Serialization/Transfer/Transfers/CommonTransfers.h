#pragma once
// The transfers of the shared value types, for class routines to include at once (object references
// add Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h).
#include "Runtime/Serialization/Transfer/TransferKinds.h"
#include "Runtime/Serialization/Transfer/Transfers/BitField.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferAnimationCurve.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferColor.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferGradient.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferHash128.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferMath.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferString.h"
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingReadTransfers.h"
