// The managed side's re-application of the layout values it drives.
#include "Runtime/Core/ObjectModel/Transform/RectTransformManagedCall.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"

namespace
{
ManagedStaticCallWithObject gManagedCall = nullptr;
} // namespace

void SetRectTransformManagedCall(ManagedStaticCallWithObject call)
{
    gManagedCall = call;
}

void RectTransform::SendReapplyDrivenProperties()
{
    // Without the script manager no managed layout code can be loaded.
    if (GetManagerFromSlot(kMonoManagerSlot) == nullptr || gManagedCall == nullptr)
        return;
    gManagedCall("OrlenEngine.dll", "OrlenEngine", "RectTransform", "SendReapplyDrivenProperties", *this);
}
