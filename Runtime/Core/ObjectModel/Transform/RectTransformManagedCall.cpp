// The managed side's re-application of the layout values it drives.
#include "Runtime/Core/ObjectModel/Transform/RectTransformManagedCall.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(IRectTransformManagedCall)

void RectTransform::SendReapplyDrivenProperties()
{
    // Without the script manager no managed layout code can be loaded.
    IRectTransformManagedCall* call = GetIRectTransformManagedCall();
    if (GetManagerFromSlot(kMonoManagerSlot) == nullptr || call == nullptr)
        return;
    call->CallStaticWithObject("OrlenEngine.dll", "OrlenEngine", "RectTransform", "SendReapplyDrivenProperties", *this);
}
