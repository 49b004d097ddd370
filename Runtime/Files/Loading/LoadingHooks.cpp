#include "Runtime/Files/Loading/LoadingHooks.h"

LoadingHooks& GetLoadingHooks()
{
    static LoadingHooks hooks;
    return hooks;
}
