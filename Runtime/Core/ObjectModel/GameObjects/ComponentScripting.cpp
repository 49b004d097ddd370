/*
 * Hands out a reference that is valid even with no scripting layer installed, by falling back to
 * one shared object of neutral answers.
 */
#include "Runtime/Core/ObjectModel/GameObjects/ComponentScripting.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(IComponentScripting)

namespace
{
constinit NoComponentScripting s_NoScriptingLayer;
} // namespace

IComponentScripting& GetActiveComponentScripting()
{
    IComponentScripting* installed = GetIComponentScripting();
    return installed != nullptr ? *installed : s_NoScriptingLayer;
}
