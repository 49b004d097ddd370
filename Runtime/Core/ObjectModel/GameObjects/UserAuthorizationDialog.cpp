/*
 * Answers every request with null, without consulting any state.
 */
#include "Runtime/Core/ObjectModel/GameObjects/UserAuthorizationDialog.h"

MonoBehaviour* GetUserAuthorizationDialog()
{
    return nullptr;
}
