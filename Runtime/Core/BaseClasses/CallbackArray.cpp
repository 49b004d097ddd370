/*
 * Logs the error for a callback registration that found no room.
 */
#include "Runtime/Core/BaseClasses/CallbackArray.h"

void ReportCallbackArrayFull()
{
    ErrorString("Callback registration failed. Increase kMaxCallback.");
}
