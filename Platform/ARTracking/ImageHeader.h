#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace ark
{
// The image formats the feed decodes, told by their first bytes (a file's name says nothing).
enum class ImageFormat
{
    Unknown,
    Png,
    Jpeg,
};
ImageFormat SniffImageFormat(const unsigned char* bytes, size_t size);

// The pixel size a PNG or JPEG image's header gives, read by the decoders' own header calls
// (libpng's and libjpeg's) without decoding a pixel; false when the bytes are neither format or
// their header cannot be read.
bool ReadImageSize(const unsigned char* bytes, size_t size, int& width, int& height);
bool ReadImageFileSize(const std::string& path, int& width, int& height);

// The whole file; false when it cannot be read.
bool ReadFileBytes(const std::string& path, std::vector<unsigned char>& bytes);
} // namespace ark
