// The image-header reader the feed uses to refuse oversized frames before decoding them (libpng's
// and libjpeg's header reads over the bytes): any bytes give a size or a refusal, never a crash, a
// read past the input or an endless walk.
#include <cstddef>
#include <cstdint>
#include "Platform/ARTracking/ImageHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int width = -1, height = -1;
    if (ark::ReadImageSize(data, size, width, height) && (width <= 0 || height <= 0))
        __builtin_trap();
    return 0;
}
