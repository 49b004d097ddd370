#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

// Strips to triangle lists: triangle p of a strip uses s[p], s[p+1], s[p+2]; triangles with two
// equal indices are the joints and are dropped; odd positions swap their first two indices so that
// every triangle keeps the winding of the first.
uint32_t CountTrianglesInStrip(const uint16_t* strip, uint32_t count);
// Writes 3 x CountTrianglesInStrip indices.
void ConvertStripToTriangles(const uint16_t* strip, uint32_t count, uint16_t* triangles);
void ConvertStripToTriangles32(const uint16_t* strip, uint32_t count, uint32_t* triangles);
// Grows the array by the strip's triangles, keeping what it held.
void AppendStripAsTriangles(const uint16_t* strip, uint32_t count, dynamic_array<uint32_t>& triangles);

// Smooth normals: each triangle adds its unnormalised face normal to its three corners (larger
// triangles weigh more), then every non-zero sum is normalised. Strides are in bytes; indices must
// be below vertexCount.
void RecalculateNormalsKernel(const uint8_t* positions, uint32_t positionStride, const uint32_t* triangles, uint32_t vertexCount,
                              uint32_t triangleCount, uint8_t* normals, uint32_t normalStride);
