#pragma once
#include <cstddef>
#include <cstdint>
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

// The most bytes a JPEG's header read takes: its start-of-image marker and 64 marker segments of
// the largest size (a marker and 65,535 bytes) before its first scan, about 4 MiB. A camera's JPEG
// carries a few dozen segments there at most (Exif, XMP, an ICC profile in pieces, vendor
// segments, up to 4 quantisation and 8 Huffman tables, the frame header), mostly far below the
// largest size. A file whose header is not within them (one with no marker after its signature
// is scanned to its end for one) has a header that cannot be read.
inline constexpr size_t kMaxJpegHeaderBytes = 2 + 64 * (2 + 65535);

// The most bytes a PNG's header read takes: its signature, its IHDR and every chunk before its
// first IDAT, which libpng reads through (and checks) to give the header, 8 MiB. What honestly
// comes there is small: a palette and its transparency (under 1 KB), an ICC profile (iCCP,
// compressed, mostly a few KB, rarely past 1 MB), Exif (eXIf, under 64 KB as cameras write it)
// and text (tEXt, zTXt, iTXt: XMP of some KB, a few MB at most); libpng itself keeps no such chunk
// of more than 8,000,000 bytes. A file whose first IDAT is not within them (one with a huge
// unknown chunk after its IHDR is read through to its end) has a header that cannot be read.
inline constexpr size_t kMaxPngHeaderBytes = size_t(8) << 20;

// The pixel size a PNG or JPEG image's header gives, read by the decoders' own header calls
// (libpng's and libjpeg's) without decoding a pixel; false when the bytes are neither format or
// their header cannot be read (a PNG's within its first kMaxPngHeaderBytes, a JPEG's within its
// first kMaxJpegHeaderBytes).
bool ReadImageSize(const unsigned char* bytes, size_t size, int& width, int& height);

// What an image file's header says, read from the file through the same header calls: only the
// bytes up to the image's size are read (a few kilobytes; a PNG's chunks before its first IDAT are
// read through, at most kMaxPngHeaderBytes with its signature; a JPEG's segments before its first
// scan are skipped as they are read, never held, and at most kMaxJpegHeaderBytes are read),
// whatever the file's length.
enum class ImageFileHeader
{
    Read,          // format, width and height are set
    CannotRead,    // the file cannot be opened or read
    UnknownFormat, // its first bytes are neither a PNG's nor a JPEG's
    Unreadable,    // a PNG's or JPEG's first bytes, but a header that cannot be read
};
ImageFileHeader ReadImageFileHeader(const std::string& path, ImageFormat& format, int& width, int& height);
bool ReadImageFileSize(const std::string& path, int& width, int& height);

// The whole file, when it holds at most maxBytes: read into an array of its size, allocated only
// once the file's size is known to be within the bound.
enum class FileBytes
{
    Read,
    CannotRead, // it cannot be opened, or it ended before its size
    TooLarge,   // more than maxBytes (fileBytes says how many); nothing was read
    NoMemory,   // the array of its size cannot be allocated
};
FileBytes ReadFileBytes(const std::string& path, uint64_t maxBytes, std::vector<unsigned char>& bytes, uint64_t& fileBytes);
} // namespace ark
