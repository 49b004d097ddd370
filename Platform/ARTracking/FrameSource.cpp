/*
 * Supplies BGR frames from a folder of images, a camera, a video or a queue filled by the program.
 * MakeFrameSource only chooses the source; image and capture sources give frames after a
 * successful Open, at most one for each NextFrame. Where the encoded bytes are at hand, the size
 * is read from their header before decoding, since decoding allocates the whole image. Input that
 * is passed over goes to NoteSkip, and WhyNoFrame explains a feed that has given nothing.
 */
#include "Platform/ARTracking/FrameSource.h"
#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <new>
#include "Platform/ARTracking/FeedCodecs.h"
#include "Platform/ARTracking/ImageHeader.h"

namespace ark
{
namespace
{
bool IsImageFile(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    // The parameter is an unsigned char because tolower is undefined for negative values, which a
    // plain char outside ASCII can have.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}
std::string SizeText(int width, int height)
{
    return "(" + std::to_string(width) + "x" + std::to_string(height) + ")";
}
} // namespace

// Allows eight bytes a pixel and one more a row, then a sixteenth on top and 1 MiB. A side of 4096
// gives 134221824 + 8388864 + 1048576 = 143659264 bytes. The clamp keeps the square within 64 bits
// and treats a side of zero or less as 1.
uint64_t FrameSource::MaxImageFileBytes(int side)
{
    const uint64_t pixels = uint64_t(std::clamp(side, 1, 1 << 20));
    const uint64_t raw = pixels * pixels * 8 + pixels;
    return raw + raw / 16 + (uint64_t(1) << 20);
}

// Reasons pile up in one text, parted by "; ". Pass true for frame only when the note stands for
// one frame that has not been counted yet.
void FrameSource::NoteSkip(const std::string& reason, bool frame)
{
    m_Skipped.reason += (m_Skipped.reason.empty() ? "" : "; ") + reason;
    m_Skipped.frames += frame ? 1 : 0;
}

// Starts the sequence over, so a source can be opened again and picks up the folder as it is now.
bool ImageSequenceSource::Open(std::string& error)
{
    m_Files.clear();
    m_Next = 0;
    m_FramesGiven = 0;
    m_FirstSkip.clear();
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
    // A directory is listed in no set order, so sorting makes the sequence repeatable. Paths
    // compare as text: "10.png" comes before "2.png" unless the numbers are padded.
    std::sort(m_Files.begin(), m_Files.end());
    return true;
}

// Returns an empty string when bgr holds the image, else the end of a sentence that NextFrame
// begins with "image '<path>' ".
std::string ImageSequenceSource::TakeImage(const std::string& path, cv::Mat& bgr) const
{
    // The file is judged by its size and its header before it is read whole: a decoder sizes its
    // image from the header and allocates it whole, whatever the file holds after it, and reading
    // a file whole costs its size, whatever its name says it is.
    const uint64_t maxBytes = MaxImageFileBytes(m_MaxFrameSide);
    const std::string bound = std::to_string(m_MaxFrameSide) + " pixels a side";
    const auto tooLarge = [&](uint64_t bytes) {
        return "(" + std::to_string(bytes) + " bytes) is larger than the " + std::to_string(maxBytes) + " bytes an image of at most " + bound +
               " takes";
    };
    std::error_code code;
    const uintmax_t fileBytes = std::filesystem::file_size(path, code);
    if (code)
        return "cannot be read";
    if (fileBytes > maxBytes)
        return tooLarge(fileBytes);
    ImageFormat format = ImageFormat::Unknown;
    int width = 0, height = 0;
    switch (ReadImageFileHeader(path, format, width, height))
    {
        case ImageFileHeader::Read: break;
        case ImageFileHeader::CannotRead: return "cannot be read";
        case ImageFileHeader::UnknownFormat: return "is neither a PNG nor a JPEG image";
        case ImageFileHeader::Unreadable: return "has a header that cannot be read";
    }
    if (width > m_MaxFrameSide || height > m_MaxFrameSide)
        return SizeText(width, height) + " is larger than " + bound;
    std::vector<unsigned char> bytes;
    uint64_t readBytes = 0;
    // The limit is passed again because the file may have grown since its size was asked.
    switch (ReadFileBytes(path, maxBytes, bytes, readBytes))
    {
        case FileBytes::Read: break;
        case FileBytes::CannotRead: return "cannot be read";
        case FileBytes::TooLarge: return tooLarge(readBytes);
        case FileBytes::NoMemory: return "cannot be read: its " + std::to_string(readBytes) + " bytes cannot be held in memory";
    }
    // The bytes decoded are the bytes judged: a file changed since its header was read is judged again.
    int readWidth = 0, readHeight = 0;
    if (SniffImageFormat(bytes.data(), bytes.size()) != format || !ReadImageSize(bytes.data(), bytes.size(), readWidth, readHeight) ||
        readWidth != width || readHeight != height)
        return "changed while it was read";
    // Running out of memory on one image becomes a reason to skip it, so the images after it still
    // get their turn.
    try
    {
        if (!m_Codecs->decodeImage(bytes.data(), bytes.size(), bgr))
            return "cannot be decoded";
    }
    catch (const std::bad_alloc&)
    {
        return "cannot be decoded: its pixels cannot be held in memory";
    }
    return std::string();
}

// Goes on past unusable files until one decodes, so a single call may note several skips. At the
// end of the list it returns false until the next Open.
bool ImageSequenceSource::NextFrame(cv::Mat& bgr)
{
    while (m_Codecs != nullptr && m_Next < m_Files.size())
    {
        // The index moves on before the attempt, so a file that fails is not tried again.
        const std::string& path = m_Files[m_Next++];
        const std::string why = TakeImage(path, bgr);
        if (why.empty())
        {
            ++m_FramesGiven;
            return true;
        }
        const std::string skipped = "image '" + path + "' " + why;
        // Kept apart from the skip notes so that WhyNoFrame can name it.
        if (m_FirstSkip.empty())
            m_FirstSkip = skipped;
        NoteSkip(skipped, true);
        // The frame before a skipped file stays on.
    }
    return false;
}

FrameSource::NoFrame ImageSequenceSource::WhyNoFrame() const
{
    // There is nothing to explain while files are left or once a single image has been given.
    if (m_Next < m_Files.size() || m_FramesGiven > 0)
        return NoFrame();
    return {"image sequence: none of the " + std::to_string(m_Files.size()) + " images in '" + m_Folder + "' can be read (the first: " +
                m_FirstSkip + ")",
            false};
}

// The module's capture, closed with the source.
struct CaptureSource::Capture
{
    const FeedCodecs* codecs;
    void* capture;
    bool givesImages; // its frames come undecoded, each a JPEG image
    // The handle is closed here and nowhere else, so a Capture must not be copied: the copy would
    // close it a second time.
    ~Capture() { codecs->closeCapture(capture); }
};

CaptureSource::CaptureSource(int deviceIndex) : m_DeviceIndex(deviceIndex) {}
CaptureSource::CaptureSource(std::string videoPath) : m_VideoPath(std::move(videoPath)) {}
// Defined here, where Capture is a complete type, so that m_Capture can delete it.
CaptureSource::~CaptureSource() = default;

// The order matters: the pending run is noted while the old stream size is still there for its
// text, and the old capture is closed before the next opens, so the two never hold the same device
// at once. After a failure there is no capture and NextFrame returns false.
bool CaptureSource::Open(std::string& error)
{
    // A run of the stream before is said at its size, not lost.
    EndOtherSizeRun();
    m_Capture.reset();
    const FeedCodecs* codecs = GetFeedCodecs(error);
    if (codecs == nullptr)
        return false;
    void* capture = codecs->openCapture(m_DeviceIndex, m_VideoPath);
    if (capture == nullptr)
    {
        error = Name() + " cannot be opened";
        return false;
    }
    m_Capture.reset(new Capture{codecs, capture, codecs->captureGivesImages(capture)});
    // Zero stands for an unknown size. The result of the call below is not needed, because
    // CheckFrameSize takes the first frame's size whenever either side is not positive.
    m_StreamWidth = m_StreamHeight = 0;
    codecs->captureFrameSize(capture, m_StreamWidth, m_StreamHeight);
    m_FramesRead = 0;
    m_FrameGiven = m_OversizeSaid = false;
    return true;
}

void CaptureSource::Close()
{
    EndOtherSizeRun();
    m_Capture.reset();
}

std::string CaptureSource::Name() const
{
    return m_VideoPath.empty() ? "camera " + std::to_string(m_DeviceIndex) : "video '" + m_VideoPath + "'";
}

// Empty when the stream fits. A stream whose size is still unknown counts as fitting, so that its
// first frame can be read.
std::string CaptureSource::Oversized() const
{
    if (m_StreamWidth <= m_MaxFrameSide && m_StreamHeight <= m_MaxFrameSide)
        return std::string();
    return Name() + " " + SizeText(m_StreamWidth, m_StreamHeight) + " is larger than " + std::to_string(m_MaxFrameSide) + " pixels a side";
}

// Returns true when the frame may be used. Frames of another size are gathered into a run: if
// frames 5 to 7 of a 640x480 stream are 320x240, they give one note, "frames 5-7 (320x240) are not
// the size the stream opened with (640x480)", once frame 8 fits again.
bool CaptureSource::CheckFrameSize(uint64_t number, int width, int height)
{
    // A capture that reported no size on opening opened with its first frame's.
    if (m_StreamWidth <= 0 || m_StreamHeight <= 0)
    {
        m_StreamWidth = width;
        m_StreamHeight = height;
        return true;
    }
    if (width == m_StreamWidth && height == m_StreamHeight)
    {
        EndOtherSizeRun();
        return true;
    }
    // A run holds frames of one size, one after another: a change of size starts another.
    if (m_OtherSizeRun && number == m_OtherSizeRun->last + 1 && width == m_OtherSizeRun->width && height == m_OtherSizeRun->height)
        m_OtherSizeRun->last = number;
    else
    {
        EndOtherSizeRun();
        m_OtherSizeRun = OtherSizeRun{number, number, width, height};
    }
    // A camera whose size changed for good never ends its run: such a run is said every so many
    // frames, so that it is not kept quiet until the feed stops.
    if (m_OtherSizeRun->last - m_OtherSizeRun->first + 1 >= kFramesInOneRunLine)
        EndOtherSizeRun();
    CountSkippedFrame();
    return false;
}

void CaptureSource::EndOtherSizeRun()
{
    if (!m_OtherSizeRun)
        return;
    // The run is taken out before its text is built, so calling this again does nothing until
    // another run starts.
    const OtherSizeRun run = *std::exchange(m_OtherSizeRun, std::nullopt);
    const std::string frames = run.first == run.last ? "frame " + std::to_string(run.first) + " " + SizeText(run.width, run.height) + " is"
                                                     : "frames " + std::to_string(run.first) + "-" + std::to_string(run.last) + " " +
                                                           SizeText(run.width, run.height) + " are";
    // False, because CheckFrameSize has already called CountSkippedFrame for each frame of the
    // run.
    NoteSkip(Name() + " " + frames + " not the size the stream opened with " + SizeText(m_StreamWidth, m_StreamHeight), false);
}

// Reads at most one frame from the stream, and leaves bgr untouched unless it returns true. False
// therefore means a skipped frame as well as the end of the stream.
bool CaptureSource::NextFrame(cv::Mat& bgr)
{
    if (!m_Capture)
        return false;
    // Tested before anything is read, so an oversized stream is not advanced.
    if (const std::string oversized = Oversized(); !oversized.empty())
    {
        EndOtherSizeRun();
        // Callers ask again at every update; the flag keeps this to one note until the stream fits
        // or is opened anew.
        if (!std::exchange(m_OversizeSaid, true))
            NoteSkip(oversized, false);
        return false;
    }
    m_OversizeSaid = false;
    // A skipped frame is its own time in the stream: the frame before it stays on for that update.
    const FeedCodecs& codecs = *m_Capture->codecs;
    cv::Mat frame;
    if (m_Capture->givesImages)
    {
        cv::Mat encoded;
        if (!codecs.readCaptureImage(m_Capture->capture, encoded))
            return EndOtherSizeRun(), false;
        // Frames are numbered from 1, and a frame that is then skipped keeps its number, so notes
        // give the place in the stream.
        const uint64_t number = ++m_FramesRead;
        const size_t bytes = encoded.total() * encoded.elemSize();
        int width = 0, height = 0;
        std::string why;
        // Each step runs only if the one before it succeeded, so nothing is decoded before its
        // size is known to match. A wrong size returns at once because CheckFrameSize has recorded
        // it itself.
        if (!ReadImageSize(encoded.data, bytes, width, height))
            why = " has no JPEG header that can be read";
        else if (!CheckFrameSize(number, width, height))
            return false;
        else if (!codecs.decodeImage(encoded.data, bytes, frame))
            why = " cannot be decoded";
        if (!why.empty())
        {
            // The run before this frame is noted first, which keeps the notes in stream order.
            EndOtherSizeRun();
            NoteSkip(Name() + " frame " + std::to_string(number) + why, true);
            return false;
        }
    }
    else if (!codecs.readCapture(m_Capture->capture, frame))
        return EndOtherSizeRun(), false;
    else
        ++m_FramesRead;
    // Decoded by the capture (or by a header that lied), the frame is still judged before the kit converts it.
    if (!CheckFrameSize(m_FramesRead, frame.cols, frame.rows))
        return false;
    bgr = std::move(frame);
    m_FrameGiven = true;
    return true;
}

FrameSource::NoFrame CaptureSource::WhyNoFrame() const
{
    if (!m_Capture || m_FrameGiven)
        return NoFrame();
    // The reason is empty when the stream fits but has given no frame yet.
    return {Oversized(), true};
}

// Frames come out in the order they were queued, each once; an empty queue is no error, and frames
// queued later are given in turn.
bool ScriptedSource::NextFrame(cv::Mat& bgr)
{
    if (m_Queue.empty())
        return false;
    bgr = std::move(m_Queue.front());
    m_Queue.pop_front();
    return true;
}

// Nothing is opened here, so a missing folder or device shows only at Open. The error is written
// only when null is returned.
std::unique_ptr<FrameSource> MakeFrameSource(const std::string& spec, std::string& error)
{
    // Only the first colon divides the text, so "video:a:b.avi" gives the path "a:b.avi". With no
    // colon the whole text is the kind.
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
        // The number must use up the whole argument: "camera:0" is accepted, while "camera:",
        // "camera:1x" and "camera:-1" fall through to the error below.
        if (code == std::errc() && end == argument.data() + argument.size() && !argument.empty() && index >= 0)
            return std::make_unique<CaptureSource>(index);
    }
    error = "unknown camera feed '" + spec + "' (images:<folder>, video:<path>, camera:<index> or scripted)";
    return nullptr;
}
} // namespace ark
