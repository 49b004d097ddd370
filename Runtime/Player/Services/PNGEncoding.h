#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

// 8-bit PNG of an RGB24 (3 channels) or RGBA32 (4 channels) image whose row 0 is the bottom of the
// picture: rows are written from the last to the first, so the file is upright. False when the
// encoder fails.
bool EncodePNG(const uint8_t* pixels, int width, int height, int channels, dynamic_array<uint8_t>& bytes);

// The pixels of an 8-bit RGB or RGBA PNG, row 0 at the bottom of the picture (the encoder's
// convention); channels is 3 or 4 as stored. False for anything else or a damaged file.
bool DecodePNG(const uint8_t* bytes, size_t size, int& width, int& height, int& channels, dynamic_array<uint8_t>& pixels);
