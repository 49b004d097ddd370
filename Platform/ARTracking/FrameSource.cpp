#include "Platform/ARTracking/FrameSource.h"
#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include "Platform/ARTracking/FeedCodecs.h"
#include "Platform/ARTracking/ImageHeader.h"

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
std::string SizeText(int width, int height)
{
    return "(" + std::to_string(width) + "x" + std::to_string(height) + ")";
}
} // namespace

void FrameSource::NoteSkip(const std::string& reason, bool frame)
{
    m_Skipped.reason += (m_Skipped.reason.empty() ? "" : "; ") + reason;
    m_Skipped.frames += frame ? 1 : 0;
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
    std::vector<unsigned char> bytes;
    while (m_Codecs != nullptr && m_Next < m_Files.size())
    {
        // Every file is judged by its own bytes before any is decoded: a decoder sizes its image
        // from the header and allocates it whole, whatever the file holds after it.
        const std::string& path = m_Files[m_Next++];
        const std::string image = "image '" + path + "'";
        int width = 0, height = 0;
        if (!ReadFileBytes(path, bytes))
            NoteSkip(image + " cannot be read", true);
        else if (SniffImageFormat(bytes.data(), bytes.size()) == ImageFormat::Unknown)
            NoteSkip(image + " is neither a PNG nor a JPEG image", true);
        else if (!ReadImageSize(bytes.data(), bytes.size(), width, height))
            NoteSkip(image + " has a header that cannot be read", true);
        else if (width > m_MaxFrameSide || height > m_MaxFrameSide)
            NoteSkip(image + " " + SizeText(width, height) + " is larger than " + std::to_string(m_MaxFrameSide) + " pixels a side", true);
        else if (!m_Codecs->decodeImage(bytes.data(), bytes.size(), bgr))
            NoteSkip(image + " cannot be decoded", true);
        else
        {
            ++m_FramesGiven;
            return true;
        }
        // The frame before a skipped file stays on.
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
    m_StreamWidth = m_StreamHeight = 0;
    codecs->captureFrameSize(capture, m_StreamWidth, m_StreamHeight);
    m_FrameGiven = m_OversizeSaid = false;
    return true;
}

void CaptureSource::Close()
{
    m_Capture.reset();
}

std::string CaptureSource::Oversized() const
{
    if (m_StreamWidth <= m_MaxFrameSide && m_StreamHeight <= m_MaxFrameSide)
        return std::string();
    const std::string source = m_VideoPath.empty() ? "camera " + std::to_string(m_DeviceIndex) : "video '" + m_VideoPath + "'";
    return source + " " + SizeText(m_StreamWidth, m_StreamHeight) + " is larger than " + std::to_string(m_MaxFrameSide) + " pixels a side";
}

bool CaptureSource::NextFrame(cv::Mat& bgr)
{
    if (!m_Capture)
        return false;
    if (const std::string oversized = Oversized(); !oversized.empty())
    {
        if (!std::exchange(m_OversizeSaid, true))
            NoteSkip(oversized, false);
        return false;
    }
    m_OversizeSaid = false;
    const bool read = m_Capture->codecs->readCapture(m_Capture->capture, bgr);
    m_FrameGiven = m_FrameGiven || read;
    return read;
}

std::string CaptureSource::WhyNoFrame() const
{
    return m_Capture && !m_FrameGiven ? Oversized() : std::string();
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
