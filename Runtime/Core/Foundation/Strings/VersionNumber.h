#pragma once
#include <cstdint>

// Turns an engine version string ("5.2.2p3") into one unsigned integer that orders versions:
// bits 31-24 major (two decimal digits), 23-20 minor, 19-16 fix, 15-12 release type
// (d 2, a 4, b 6, f/r/none 8, p 10, other letters 0), 11-0 build number (three decimal digits).
// So a release compares above its alphas and betas and below its patch releases; compare the
// results unsigned. An empty string gives 0. The input is trusted (no digit checks).
uint32_t VersionStringToNumber(const char* version);
