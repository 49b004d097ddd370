// The transfer slots of RectTransform: Transform's stored form, then the five layout vectors.
#include "Runtime/Core/Transform/RectTransform.h"
#include "Runtime/Core/Transform/TransformTransfer.h"
#include "Runtime/Serialization/ObjectSerialization.h"

ORLEN_IMPLEMENT_TRANSFER_SLOTS(RectTransform)
