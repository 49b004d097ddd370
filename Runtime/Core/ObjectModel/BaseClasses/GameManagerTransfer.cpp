#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"

// A manager class that stores nothing of its own still answers every transfer kind: its type
// tree is the root "Base" named after the class, and its streams are empty.
ORLEN_IMPLEMENT_TRANSFER_SLOTS(GameManager)
ORLEN_IMPLEMENT_TRANSFER_SLOTS(LevelGameManager)
ORLEN_IMPLEMENT_TRANSFER_SLOTS(GlobalGameManager)
