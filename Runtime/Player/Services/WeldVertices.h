#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

// Merges vertices of exactly equal position (compared as floats, so a NaN coordinate never
// merges): the first occurrence keeps its place and later duplicates map onto it. remap gets one
// entry per original vertex. Without duplicates answers false and changes neither array;
// otherwise shrinks the vertices, rewrites the indices through remap and answers true. An index
// at or past the vertex count is refused with an error: false, nothing changed.
bool WeldVertices(dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap);
