#pragma once
#include <cstddef>
#include <cstdint>

// Software decoding of PVRTC (version 1) textures at 2 and 4 bits per pixel into 8-bit RGBA, for
// devices that cannot sample them and for code that needs their pixels.
//
// format: 30, 31 (2 bpp) or 32, 33 (4 bpp). The source is one mip level: 64-bit blocks in twiddled
// order, at least two blocks each way, so sourceSize must hold CalculateImageSize(width, height,
// format) bytes. The destination receives width × height pixels, rows destinationPitch pixels
// apart. Answers 1 when decoded; 0 for another format, a non-positive size or a source too short
// for the level, leaving the destination untouched.
int DecompressPVRTC(int format, int width, int height, const uint8_t* source, size_t sourceSize, int destinationPitch, uint8_t* destination);
// Only the pixels of the rectangle (x, y, rectWidth, rectHeight) inside the level, into a destination
// whose rows are destinationPitch pixels apart; 0 also for a rectangle outside the level.
int DecompressPVRTCRect(int format, int width, int height, const uint8_t* source, size_t sourceSize, int x, int y, int rectWidth,
                        int rectHeight, int destinationPitch, uint8_t* destination);
// The same with the depth and the destination's format spelled out (depth 1, RGBA32 only).
int DecompressPVRTCImage(int format, int width, int height, int depth, const uint8_t* source, size_t sourceSize, int destinationFormat,
                         int destinationPitch, uint8_t* destination);
