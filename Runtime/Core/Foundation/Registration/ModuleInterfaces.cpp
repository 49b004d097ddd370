#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(IAnimation)
ORLEN_DEFINE_INTERFACE_SLOT(IEnlighten)
ORLEN_DEFINE_INTERFACE_SLOT(IIMGUI)
ORLEN_DEFINE_INTERFACE_SLOT(IPhysics2D)
ORLEN_DEFINE_INTERFACE_SLOT(IPhysics)
ORLEN_DEFINE_INTERFACE_SLOT(ITextRendering)
ORLEN_DEFINE_INTERFACE_SLOT(IRaycast)
ORLEN_DEFINE_INTERFACE_SLOT(IAudio)
ORLEN_DEFINE_INTERFACE_SLOT(IParticleSystem)
ORLEN_DEFINE_INTERFACE_SLOT(ICameraImageFilters)

#include "Runtime/Core/Foundation/Registration/IAnimation.h"

ORLEN_DEFINE_HOOK_SLOT(SkinMeshJobFunction, SkinMeshJobHook)

namespace
{
}

