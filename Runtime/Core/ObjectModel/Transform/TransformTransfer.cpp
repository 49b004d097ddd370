// The transfer slots of Transform: every kind runs the one routine of TransformTransfer.h.
#include "Runtime/Core/ObjectModel/Transform/TransformTransfer.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Transform)
