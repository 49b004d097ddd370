#pragma once
#include <cstdint>

// The sorting layer's position in the tag manager's list relative to the default layer; 0 for the
// ID 0, an unknown ID or no tag manager.
int32_t SortingLayer_CUSTOM_GetLayerValueFromID(int32_t id);
