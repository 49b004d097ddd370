#include "Platform/ARTracking/FrameSource.h"
#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include "Platform/ARTracking/FeedCodecs.h"

namespace ark
{
namespace
{
bool IsImageFile(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}
uint32_t BigEndian(const unsigned char* bytes, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

bool ReadPngSize(std::istream& in, int& width, int& height)
{
    // The rest of the signature, then the IHDR chunk: length, type, width, height.
    unsigned char header[22];
    if (!in.read(reinterpret_cast<char*>(header), sizeof(header)) || std::memcmp(header + 10, "IHDR", 4) != 0)
        return false;
    const uint32_t w = BigEndian(header + 14, 4), h = BigEndian(header + 18, 4);
    if (w > uint32_t(INT32_MAX) || h > uint32_t(INT32_MAX))
        return false;
    width = int(w);
    height = int(h);
    return true;
}

bool ReadJpegSize(std::istream& in, int& width, int& height)
{
    // Segments from after the start-of-image marker to the first start-of-frame (C0-CF but for
    // the tables C4, C8 and CC), whose body holds the precision, then height and width.
    for (int segments = 0; segments < 4096; ++segments)
    {
        unsigned char marker[4];
        if (!in.read(reinterpret_cast<char*>(marker), 4) || marker[0] != 0xFF)
            return false;
        const int type = marker[1];
        const uint32_t length = BigEndian(marker + 2, 2);
        if (length < 2)
            return false;
        if (type >= 0xC0 && type <= 0xCF && type != 0xC4 && type != 0xC8 && type != 0xCC)
        {
            unsigned char frame[5];
            if (!in.read(reinterpret_cast<char*>(frame), 5))
                return false;
            height = int(BigEndian(frame + 1, 2));
            width = int(BigEndian(frame + 3, 2));
            return true;
        }
        in.seekg(std::streamoff(length - 2), std::ios::cur);
    }
    return false;
}
} // namespace

bool ReadImageFileSize(const std::string& path, int& width, int& height)
{
    std::ifstream in(path, std::ios::binary);
    return ReadImageSize(in, width, height);
}

bool ReadImageSize(std::istream& in, int& width, int& height)
{
    unsigned char magic[2];
    if (!in.read(reinterpret_cast<char*>(magic), 2))
        return false;
    if (magic[0] == 0x89 && magic[1] == 'P')
        return ReadPngSize(in, width, height);
    if (magic[0] == 0xFF && magic[1] == 0xD8)
        return ReadJpegSize(in, width, height);
    return false;
}

bool ImageSequenceSource::Open(std::string& error)
{
    m_Files.clear();
    m_Next = 0;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder, code))
        if (entry.is_regular_file(code) && IsImageFile(entry.path()))
            m_Files.push_back(entry.path().string());
    if (code)
        return error = "image sequence: cannot read the folder '" + m_Folder + "'", false;
    if (m_Files.empty())
        return error = "image sequence: no images in '" + m_Folder + "'", false;
    if ((m_Codecs = GetFeedCodecs(error)) == nullptr)
        return false;
    std::sort(m_Files.begin(), m_Files.end());
    return true;
}

bool ImageSequenceSource::NextFrame(cv::Mat& bgr)
{
    while (m_Codecs != nullptr && m_Next < m_Files.size())
    {
        const std::string& path = m_Files[m_Next++];
        int width = 0, height = 0;
        if (ReadImageFileSize(path, width, height) && (width > m_MaxFrameSide || height > m_MaxFrameSide))
        {
            m_SkipReason += (m_SkipReason.empty() ? "image '" : "; image '") + path + "' (" + std::to_string(width) + "x" +
                            std::to_string(height) + ") is larger than " + std::to_string(m_MaxFrameSide) + " pixels a side";
            continue;
        }
        if (m_Codecs->readImage(path, bgr))
        {
            ++m_FramesGiven;
            return true;
        }
        // An unreadable file is skipped: the frame before it stays on.
    }
    return false;
}

std::string ImageSequenceSource::WhyNoFrame() const
{
    if (m_Next < m_Files.size() || m_FramesGiven > 0)
        return std::string();
    return "image sequence: none of the " + std::to_string(m_Files.size()) + " images in '" + m_Folder + "' can be read";
}

// The module's capture, closed with the source.
struct CaptureSource::Capture
{
    const FeedCodecs* codecs;
    void* capture;
    ~Capture() { codecs->closeCapture(capture); }
};

CaptureSource::CaptureSource(int deviceIndex) : m_DeviceIndex(deviceIndex) {}
CaptureSource::CaptureSource(std::string videoPath) : m_VideoPath(std::move(videoPath)) {}
CaptureSource::~CaptureSource() = default;

bool CaptureSource::Open(std::string& error)
{
    m_Capture.reset();
    const FeedCodecs* codecs = GetFeedCodecs(error);
    if (codecs == nullptr)
        return false;
    void* capture = codecs->openCapture(m_DeviceIndex, m_VideoPath);
    if (capture == nullptr)
    {
        error = m_VideoPath.empty() ? "camera " + std::to_string(m_DeviceIndex) + " cannot be opened"
                                    : "video '" + m_VideoPath + "' cannot be opened";
        return false;
    }
    m_Capture.reset(new Capture{codecs, capture});
    return true;
}

void CaptureSource::Close()
{
    m_Capture.reset();
}

bool CaptureSource::NextFrame(cv::Mat& bgr)
{
    if (!m_Capture)
        return false;
    return m_Capture->codecs->readCapture(m_Capture->capture, bgr);
}

bool ScriptedSource::NextFrame(cv::Mat& bgr)
{
    if (m_Queue.empty())
        return false;
    bgr = std::move(m_Queue.front());
    m_Queue.pop_front();
    return true;
}

std::unique_ptr<FrameSource> MakeFrameSource(const std::string& spec, std::string& error)
{
    const size_t colon = spec.find(':');
    const std::string kind = spec.substr(0, colon);
    const std::string argument = colon == std::string::npos ? std::string() : spec.substr(colon + 1);
    if (kind == "scripted" && colon == std::string::npos)
        return std::make_unique<ScriptedSource>();
    if (kind == "images" && !argument.empty())
        return std::make_unique<ImageSequenceSource>(argument);
    if (kind == "video" && !argument.empty())
        return std::make_unique<CaptureSource>(argument);
    if (kind == "camera")
    {
        int index = 0;
        auto [end, code] = std::from_chars(argument.data(), argument.data() + argument.size(), index);
        if (code == std::errc() && end == argument.data() + argument.size() && !argument.empty() && index >= 0)
            return std::make_unique<CaptureSource>(index);
    }
    error = "unknown camera feed '" + spec + "' (images:<folder>, video:<path>, camera:<index> or scripted)";
    return nullptr;
}
} // namespace ark
