#include "Runtime/Core/ObjectModel/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

// Read by the loading thread too; set once at start-up and cleared at shutdown.
ORLEN_DEFINE_INTERFACE_SLOT(IPersistentManager)
