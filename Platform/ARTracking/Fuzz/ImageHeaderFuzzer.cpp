// The image-header reader the feed uses to refuse oversized frames before decoding them: any bytes
// give a size or a refusal, never a crash, a read past the input or an endless walk.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include "Platform/ARTracking/FrameSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    int width = -1, height = -1;
    if (ark::ReadImageSize(in, width, height) && (width < 0 || height < 0))
        __builtin_trap();
    return 0;
}
