#pragma once
// The transfers of the shared value and reference types, for class routines to include at once.
#include "Runtime/Serialization/TransferKinds.h"
#include "Runtime/Serialization/Transfers/BitField.h"
#include "Runtime/Serialization/Transfers/TransferAnimationCurve.h"
#include "Runtime/Serialization/Transfers/TransferColor.h"
#include "Runtime/Serialization/Transfers/TransferGradient.h"
#include "Runtime/Serialization/Transfers/TransferHash128.h"
#include "Runtime/Serialization/Transfers/TransferMath.h"
#include "Runtime/Serialization/Transfers/TransferPPtr.h"
#include "Runtime/Serialization/Transfers/TransferString.h"
#include "Runtime/Serialization/MatchingRead/MatchingReadTransfers.h"
