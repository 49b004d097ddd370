// The transfer slots of RectTransform: Transform's stored form, then the five layout vectors.
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformTransfer.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"

ORLEN_IMPLEMENT_TRANSFER_SLOTS(RectTransform)
