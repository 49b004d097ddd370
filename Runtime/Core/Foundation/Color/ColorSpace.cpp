/*
 * Forwards each colour space query to the registered settings object, uncached, or reports
 * uninitialised when there is none.
 */
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(IEffectiveColorSpace)

int GetActiveColorSpace()
{
    IEffectiveColorSpace* settings = GetIEffectiveColorSpace();
    return settings != nullptr ? settings->GetEffectiveColorSpace() : kUninitializedColorSpace;
}
