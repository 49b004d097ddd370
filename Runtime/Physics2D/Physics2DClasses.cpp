/*
 * Runs the registration callbacks of the 2-D settings and collider classes on the first call;
 * later calls do nothing.
 */
#include "Runtime/Physics2D/Physics2DClasses.h"
#include <utility>
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

void RegisterPhysics2DClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterClassCallbacks_Physics2DSettings();
    RegisterClassCallbacks_Collider2D();
}
