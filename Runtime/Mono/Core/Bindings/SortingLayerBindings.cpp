/*
 * Asks the tag manager on every call, so no layer order is remembered here.
 */
#include "Runtime/Mono/Core/Bindings/SortingLayerBindings.h"
#include "Runtime/Core/ObjectModel/Tags/TagManager.h"

int32_t SortingLayer_CUSTOM_GetLayerValueFromID(int32_t id)
{
    TagManager* tags = GetTagManagerPtr();
    return tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(id) : 0;
}
