#include "Runtime/Core/ObjectModel/GameObjects/ComponentScripting.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(IComponentScripting)
