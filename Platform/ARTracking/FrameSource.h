#pragma once
#include <deque>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <opencv2/core.hpp>

namespace ark
{
struct FeedCodecs;

// Where the kit's camera frames come from. A source hands out BGR frames one at a time; when it
// has no new frame (a sequence at its end, a scripted source with none queued) the kit keeps
// showing the last one.
class FrameSource
{
public:
    virtual ~FrameSource() = default;
    // False with the reason when the source cannot deliver frames.
    virtual bool Open(std::string& error) = 0;
    virtual void Close() {}
    // The next frame, or false when there is none yet.
    virtual bool NextFrame(cv::Mat& bgr) = 0;
    // Why the source will never give a frame, empty while it may still give one: every image of a
    // sequence unreadable, or a video or camera whose stream is larger than the bound (sizeRefused).
    struct NoFrame
    {
        std::string why;
        bool sizeRefused = false;
    };
    virtual NoFrame WhyNoFrame() const { return NoFrame(); }
    // Frames larger than this a side are not decoded where the source can tell before (image
    // files by their headers, videos and cameras by their streams, a motion-JPEG video's frames by
    // their own headers); the kit skips any that still come.
    void SetMaxFrameSide(int side) { m_MaxFrameSide = side; }
    // The most bytes an image file of a frame at most `side` pixels a side takes as a PNG or JPEG
    // written honestly: 16-bit RGBA samples stored uncompressed (8 bytes a pixel, a filter byte a
    // row), a sixteenth more for the formats' framing and a mebibyte for metadata (about 137 MiB at
    // 4096 pixels). A larger file is skipped unread.
    static uint64_t MaxImageFileBytes(int side);
    // What the source passed over since the last call: how many of its frames it skipped without
    // giving them (they still count in the feed's numbering) and why, empty when it said nothing.
    struct Skipped
    {
        uint64_t frames = 0;
        std::string reason;
    };
    Skipped TakeSkipped() { return std::exchange(m_Skipped, Skipped()); }

protected:
    // One reason more, "; " between them; a skipped frame counts one.
    void NoteSkip(const std::string& reason, bool frame);
    // A frame skipped whose reason is said later (with others like it).
    void CountSkippedFrame() { ++m_Skipped.frames; }
    int m_MaxFrameSide = kDefaultMaxFrameSide;

private:
    Skipped m_Skipped;

public:
    // Tracking finds nothing more in a larger frame than in a 4096-pixel one, and an 8000-pixel
    // frame takes seconds and a gigabyte to decode.
    static constexpr int kDefaultMaxFrameSide = 4096;
};

// The image files of a folder (.png, .jpg, .jpeg, in name order), one a frame. Each file is judged
// before it is read whole: by its size on disk (above MaxImageFileBytes it is not read at all),
// then by its first bytes (the format, PNG or JPEG whatever its name, and the size its header
// gives, read through libpng's and libjpeg's header calls). Only a file within both bounds is read,
// its bytes judged again and decoded; a file that cannot be read, or whose bytes cannot be held or
// decoded, is a skipped frame with its reason.
class ImageSequenceSource : public FrameSource
{
public:
    explicit ImageSequenceSource(std::string folder) : m_Folder(std::move(folder)) {}
    bool Open(std::string& error) override;
    bool NextFrame(cv::Mat& bgr) override;
    NoFrame WhyNoFrame() const override;
    size_t FrameCount() const { return m_Files.size(); }

private:
    // Empty when the file became the frame; else why it was skipped.
    std::string TakeImage(const std::string& path, cv::Mat& bgr) const;
    std::string m_Folder;
    std::vector<std::string> m_Files;
    size_t m_Next = 0;
    size_t m_FramesGiven = 0;
    std::string m_FirstSkip; // why the first skipped file was, for the refusal of a feed without a frame
    const FeedCodecs* m_Codecs = nullptr;
};

// A camera device by index or a video file, through OpenCV's capture. Every frame keeps the size
// the stream opened with (its first frame's, when the capture reports none): a frame of another
// size is skipped before the kit converts it. Frames of one other size one after another are
// said in one reason naming the first and the last, once their run ends: at a frame of yet another
// size, a frame given or skipped for another reason, the stream's end, or the source's closing
// (a stream of them is one line, not a line a frame). A motion-JPEG video's frames come
// undecoded, each a JPEG image whose header gives its size first: a frame of another size is not
// decoded at all. Other videos and cameras are decoded by the capture before their
// size can be seen (and OpenCV's FFmpeg reader hands a frame whose size changed mid-stream back at
// the old size, unscaled: that change cannot be seen at all).
class CaptureSource : public FrameSource
{
public:
    explicit CaptureSource(int deviceIndex);
    explicit CaptureSource(std::string videoPath);
    ~CaptureSource() override;
    bool Open(std::string& error) override;
    void Close() override;
    bool NextFrame(cv::Mat& bgr) override;
    NoFrame WhyNoFrame() const override;

private:
    // The stream's frame size as the capture reports it on opening, when it does: above the bound,
    // no frame is read (reading one decodes it), and that is said once.
    std::string Oversized() const;
    std::string Name() const;
    // The frame read from the stream, given when of the stream's size, else skipped in a run.
    bool CheckFrameSize(uint64_t number, int width, int height);
    // The run of frames of another size skipped so far, said now (nothing when there is none).
    void EndOtherSizeRun();
    // The longest run one line names (ten seconds of a 30 fps camera).
    static constexpr uint64_t kFramesInOneRunLine = 300;
    struct OtherSizeRun
    {
        uint64_t first = 0, last = 0;
        int width = 0, height = 0;
    };
    struct Capture;
    int m_DeviceIndex = -1;
    int m_StreamWidth = 0;
    int m_StreamHeight = 0;
    uint64_t m_FramesRead = 0; // given and skipped, since the capture opened
    bool m_FrameGiven = false;
    bool m_OversizeSaid = false;
    std::string m_VideoPath;
    std::optional<OtherSizeRun> m_OtherSizeRun;
    std::unique_ptr<Capture> m_Capture;
};

// Frames a program hands in: each queued frame is delivered once, in order.
class ScriptedSource : public FrameSource
{
public:
    bool Open(std::string&) override { return true; }
    bool NextFrame(cv::Mat& bgr) override;
    void Push(cv::Mat bgr) { m_Queue.push_back(std::move(bgr)); }
    size_t Queued() const { return m_Queue.size(); }

private:
    std::deque<cv::Mat> m_Queue;
};

// A source from its textual form: "images:<folder>", "video:<path>", "camera:<index>" or
// "scripted". Null with the reason for any other text.
std::unique_ptr<FrameSource> MakeFrameSource(const std::string& spec, std::string& error);
} // namespace ark
