#pragma once
#include <cstdint>
#include <span>
#include <string>

// A screenshot is taken from the finished frame when the platform layer presents it (optionally at
// an integer multiple of the screen size) and written as PNG by a writer thread, so the frame does
// not wait for compression and disk.

// Places a request: a copy of the path (used unchanged) and the supersize factor (below 2: the
// screen size). A request placed before the last one was captured replaces it; a null path
// withdraws it.
void RequestScreenshot(const char* path, int superSize);
// The same for several files of one frame: each gets the PNG of the frame's one read-back, encoded
// once. No paths withdraw the request.
void RequestScreenshot(std::span<const std::string> paths, int superSize);
bool IsScreenshotPending();
// Called by the present step with the frame's colour buffer bound for reading: captures, hands the
// image to the writer thread (after the previous write finished) and clears the request in every
// case. A failed read-back logs "Failed to capture screen shot"; a failed write logs "Failed to
// store screen shot" from the writer thread, once for each file it could not write.
void CaptureScreenshotFromFrame();
// Returns once no write runs; at shutdown.
void WaitForScreenshotWriter();
