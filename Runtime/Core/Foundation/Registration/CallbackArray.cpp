/*
 * Logs the refusal when a CallbackArray is full; Register then returns false.
 */
#include "Runtime/Core/Foundation/Registration/CallbackArray.h"

void ReportCallbackArrayFull()
{
    ErrorString("Callback registration failed. Increase kMaxCallback.");
}
