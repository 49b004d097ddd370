// The kit's session as the plug-in functions drive it: start-up codes, datasets, the camera's
// settings, frames from the feeds and the targets' states.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include "Platform/ARTracking/FeedCodecs.h"
#include "Platform/ARTracking/ImageHeader.h"
#include "Platform/ARTracking/KitSession.h"
#include "Platform/ARTracking/PluginLayer.h"
#include "Platform/ARTracking/SyntheticFeed.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"

namespace ark
{
namespace
{
struct KitFixture : ::testing::Test
{
    TemporaryFolder temporary{"ark-session"};
    std::filesystem::path folder = temporary.Path();
    std::string datasetPath;
    KitSession kit;
    DatasetTarget poster = MakeDatasetTarget({"Poster", 0.2f, 0.15f}, MakeTargetImage(7, 640, 480));

    void SetUp() override
    {
        datasetPath = (folder / "Posters.xml").string();
        Dataset dataset;
        dataset.targets = {poster, MakeDatasetTarget({"Other", 0.1f, 0.1f}, MakeTargetImage(9, 300, 300))};
        std::string error;
        ASSERT_TRUE(SaveDataset(datasetPath, dataset, error)) << error;
    }

    cv::Mat FrameAt(const TargetPose& pose, uint32_t seed)
    {
        CameraModel camera = CameraModel::FromVerticalFieldOfView(640, 480, 50.0);
        return RenderTargetFrame(poster, pose, camera, MakeBackground(2, 640, 480), {0.8, 3.0, seed});
    }
};

// A state's pose as the tracker's record: the 3 x 4 rows back into rotation and translation.
TargetPose PoseOf(const ArTargetState& state)
{
    TargetPose pose;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            pose.rotation[r * 3 + c] = state.pose[r * 4 + c];
        pose.translation[r] = state.pose[r * 4 + 3];
    }
    return pose;
}

// The next frame for a caller that is the session's only asker.
int UpdateNextFrame(KitSession& kit, ArTargetState* states, int capacity)
{
    return kit.Update(kit.AdvancedFrame() + 1, states, capacity);
}

void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void PutBigEndian(std::vector<unsigned char>& bytes, size_t at, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + size_t(i)] = static_cast<unsigned char>(value >> (8 * (count - 1 - i)));
}

// The checksum a PNG chunk ends with, of its type and data: the bytes from..to.
uint32_t PngChunkCrc(const std::vector<unsigned char>& bytes, size_t from, size_t to)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n)
        {
            uint32_t crc = n;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            entries[n] = crc;
        }
        return entries;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < to; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

// A small PNG whose header claims the size: the IHDR chunk's width and height, and its checksum.
std::vector<unsigned char> PngClaiming(uint32_t width, uint32_t height)
{
    std::vector<unsigned char> bytes;
    cv::imencode(".png", cv::Mat(8, 8, CV_8UC3, cv::Scalar(3, 0, 0)), bytes);
    PutBigEndian(bytes, 16, width, 4);
    PutBigEndian(bytes, 20, height, 4);
    PutBigEndian(bytes, 29, PngChunkCrc(bytes, 12, 29), 4);
    return bytes;
}

// The start of a PNG of 8 x 8 pixels, up to its IHDR's end (33 bytes), then an unknown ancillary
// chunk of that many zeros, which the header read reads through before the image data: whole,
// with its checksum and the image after it, or only the chunk's length and type.
std::vector<unsigned char> PngAfterUnknownChunk(uint32_t dataBytes, bool whole)
{
    std::vector<unsigned char> image;
    cv::imencode(".png", cv::Mat(8, 8, CV_8UC3, cv::Scalar(3, 0, 0)), image);
    std::vector<unsigned char> bytes(image.begin(), image.begin() + 33);
    bytes.resize(33 + 8 + (whole ? size_t(dataBytes) + 4 : 0), 0);
    PutBigEndian(bytes, 33, dataBytes, 4);
    std::memcpy(&bytes[37], "huGe", 4);
    if (!whole)
        return bytes;
    PutBigEndian(bytes, 41 + dataBytes, PngChunkCrc(bytes, 37, 41 + dataBytes), 4);
    bytes.insert(bytes.end(), image.begin() + 33, image.end());
    return bytes;
}

// A small JPEG whose start of frame claims the size, with a fill byte before its first marker
// after the start of image (a header walk that takes every 0xFF for a marker loses its way there).
std::vector<unsigned char> JpegClaiming(uint32_t width, uint32_t height)
{
    std::vector<unsigned char> bytes;
    cv::imencode(".jpg", cv::Mat(16, 16, CV_8UC3, cv::Scalar(3, 0, 0)), bytes);
    for (size_t i = 2; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0)
        {
            PutBigEndian(bytes, i + 5, height, 2);
            PutBigEndian(bytes, i + 7, width, 2);
            break;
        }
    bytes.insert(bytes.begin() + 2, 0xFF);
    return bytes;
}

// A file of the size that starts with the bytes: the rest a hole, which costs no disk.
void WriteSparseFile(const std::filesystem::path& path, const std::vector<unsigned char>& start, uintmax_t size)
{
    WriteBytes(path, start);
    std::filesystem::resize_file(path, size);
}

// A small JPEG with that many marker segments of the largest size (an APP15's, of zeros) after its
// start of image: each is skipped by the header read, as it reads through it.
std::vector<unsigned char> JpegAfterLargestSegments(int count)
{
    std::vector<unsigned char> bytes;
    cv::imencode(".jpg", cv::Mat(16, 16, CV_8UC3, cv::Scalar(3, 0, 0)), bytes);
    std::vector<unsigned char> segment(2 + 65535, 0);
    segment[0] = 0xFF;
    segment[1] = 0xEF;
    segment[2] = segment[3] = 0xFF; // its length, itself included
    for (int i = 0; i < count; ++i)
        bytes.insert(bytes.begin() + 2, segment.begin(), segment.end());
    return bytes;
}

// A solid colour (blue, 0, 0) as a JPEG file's bytes.
std::vector<unsigned char> JpegOf(int width, int height, int blue)
{
    std::vector<unsigned char> bytes;
    cv::imencode(".jpg", cv::Mat(height, width, CV_8UC3, cv::Scalar(blue, 0, 0)), bytes);
    return bytes;
}

// A whole, valid grey JPEG of any size at an eighth of a bit a pixel, without an image of that
// size in memory: one Huffman code of one bit for a block's DC (no change) and one for its AC (end
// of block), so every block is two 0 bits. A 16000 x 16000 picture is a megabyte.
std::vector<unsigned char> BlankGreyJpeg(int width, int height)
{
    std::vector<unsigned char> bytes = {0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0};
    bytes.insert(bytes.end(), 64, 1); // the quantisation table
    const unsigned char frame[] = {0xFF, 0xC0, 0, 11, 8, (unsigned char)(height >> 8), (unsigned char)height,
                                   (unsigned char)(width >> 8), (unsigned char)width, 1, 1, 0x11, 0};
    bytes.insert(bytes.end(), std::begin(frame), std::end(frame));
    for (unsigned char table : {0x00, 0x10}) // DC table 0, AC table 0: one code of length 1, value 0
    {
        const unsigned char huffman[] = {0xFF, 0xC4, 0, 20, table, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        bytes.insert(bytes.end(), std::begin(huffman), std::end(huffman));
    }
    const unsigned char scan[] = {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 63, 0};
    bytes.insert(bytes.end(), std::begin(scan), std::end(scan));
    const size_t blocks = size_t((width + 7) / 8) * size_t((height + 7) / 8);
    bytes.insert(bytes.end(), (blocks * 2 + 7) / 8, 0);
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}

void PutLittleEndian(std::vector<unsigned char>& bytes, uint32_t value, int count = 4)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void PutTag(std::vector<unsigned char>& bytes, const char* tag) { bytes.insert(bytes.end(), tag, tag + 4); }

// A RIFF list or chunk's size, filled in once its contents are written.
void CloseChunk(std::vector<unsigned char>& bytes, size_t sizeAt)
{
    const uint32_t size = uint32_t(bytes.size() - sizeAt - 4);
    for (int i = 0; i < 4; ++i)
        bytes[sizeAt + size_t(i)] = static_cast<unsigned char>(size >> (8 * i));
}

// A motion-JPEG AVI of the frames, each a JPEG file's bytes, whose stream says it is width x
// height: a video writer keeps every frame at the stream's size, so a stream whose frames change
// size is written here, chunk by chunk (the main header, one video stream, the frames, the index).
std::vector<unsigned char> MotionJpegAvi(const std::vector<std::vector<unsigned char>>& frames, int width, int height)
{
    std::vector<unsigned char> b;
    const uint32_t count = uint32_t(frames.size());
    PutTag(b, "RIFF");
    PutLittleEndian(b, 0);
    PutTag(b, "AVI ");
    PutTag(b, "LIST");
    const size_t headers = b.size();
    PutLittleEndian(b, 0);
    PutTag(b, "hdrl");
    PutTag(b, "avih");
    PutLittleEndian(b, 56);
    for (uint32_t value : {33333u, 0u, 0u, 0x10u /* has an index */, count, 0u, 1u, 0u, uint32_t(width), uint32_t(height), 0u, 0u, 0u, 0u})
        PutLittleEndian(b, value);
    PutTag(b, "LIST");
    const size_t stream = b.size();
    PutLittleEndian(b, 0);
    PutTag(b, "strl");
    PutTag(b, "strh");
    PutLittleEndian(b, 56);
    PutTag(b, "vids");
    PutTag(b, "MJPG");
    for (uint32_t value : {0u, 0u, 0u, 1u, 30u /* frames a second */, 0u, count, 0u, 0xFFFFFFFFu, 0u})
        PutLittleEndian(b, value);
    for (int value : {0, 0, width, height})
        PutLittleEndian(b, uint32_t(value), 2);
    PutTag(b, "strf");
    PutLittleEndian(b, 40);
    for (uint32_t value : {40u, uint32_t(width), uint32_t(height)})
        PutLittleEndian(b, value);
    PutLittleEndian(b, 1, 2);
    PutLittleEndian(b, 24, 2);
    PutTag(b, "MJPG");
    for (uint32_t value : {uint32_t(width * height * 3), 0u, 0u, 0u, 0u})
        PutLittleEndian(b, value);
    CloseChunk(b, stream);
    CloseChunk(b, headers);
    PutTag(b, "LIST");
    const size_t movie = b.size();
    PutLittleEndian(b, 0);
    PutTag(b, "movi");
    std::vector<std::pair<uint32_t, uint32_t>> index; // each frame's place from the "movi" tag, and size
    for (const std::vector<unsigned char>& frame : frames)
    {
        index.emplace_back(uint32_t(b.size() - (movie + 4)), uint32_t(frame.size()));
        PutTag(b, "00dc");
        PutLittleEndian(b, uint32_t(frame.size()));
        b.insert(b.end(), frame.begin(), frame.end());
        if (frame.size() % 2 != 0)
            b.push_back(0);
    }
    CloseChunk(b, movie);
    PutTag(b, "idx1");
    PutLittleEndian(b, 16 * count);
    for (const auto& [place, size] : index)
    {
        PutTag(b, "00dc");
        PutLittleEndian(b, 0x10); // a key frame
        PutLittleEndian(b, place);
        PutLittleEndian(b, size);
    }
    CloseChunk(b, 4); // the RIFF's own
    return b;
}

// The bytes this process has read through read calls so far (rchar of /proc/self/io): what a
// source read, whatever it did with them; nullopt where the system does not say.
std::optional<uint64_t> BytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    for (std::string name; io >> name;)
    {
        uint64_t value = 0;
        if (!(io >> value))
            break;
        if (name == "rchar:")
            return value;
    }
    return std::nullopt;
}

uint64_t PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return uint64_t(usage.ru_maxrss) * 1024;
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST_F(KitFixture, StartUpReportsEachFailureByItsCode)
{
    EXPECT_EQ(kit.Initialize(), AR_INIT_ERROR_NO_FEED);
    EXPECT_FALSE(kit.ConfigureFeed("webcam"));
    EXPECT_EQ(kit.Initialize(), AR_INIT_ERROR_INVALID_FEED);
    EXPECT_NE(kit.LastError().find("unknown camera feed 'webcam'"), std::string::npos);
    EXPECT_TRUE(kit.ConfigureFeed("images:" + (folder / "none").string()));
    EXPECT_EQ(kit.Initialize(), AR_INIT_ERROR_NO_CAMERA_ACCESS);

    std::filesystem::create_directories(folder / "tiny");
    cv::imwrite((folder / "tiny" / "0.png").string(), cv::Mat(32, 32, CV_8UC3, cv::Scalar(1, 2, 3)));
    kit.ConfigureFeed("images:" + (folder / "tiny").string());
    EXPECT_EQ(kit.Initialize(), AR_INIT_ERROR_DEVICE_NOT_SUPPORTED);
    EXPECT_FALSE(kit.IsInitialized());

    // A folder of images none of which can be read once started a session with no frame, silently.
    std::filesystem::create_directories(folder / "unreadable");
    for (const char* name : {"0.png", "1.jpg"})
    {
        FILE* file = std::fopen((folder / "unreadable" / name).string().c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("not an image", file);
        std::fclose(file);
    }
    // Its folder was found and opened: the refusal is no feed text naming no source, and it names
    // the first file with its reason.
    kit.ConfigureFeed("images:" + (folder / "unreadable").string());
    EXPECT_EQ(kit.Initialize(), AR_INIT_ERROR_NO_CAMERA_ACCESS);
    EXPECT_NE(kit.LastError().find("none of the 2 images"), std::string::npos) << kit.LastError();
    EXPECT_NE(kit.LastError().find("(the first: image '" + (folder / "unreadable" / "0.png").string() + "' is neither a PNG nor a JPEG image)"),
              std::string::npos)
        << kit.LastError();
    EXPECT_FALSE(kit.IsInitialized());

    kit.ConfigureFeed("scripted");
    EXPECT_EQ(kit.Initialize(), AR_INIT_SUCCESS);
    EXPECT_EQ(kit.LoadDataset((folder / "missing.xml").string()), AR_INIT_ERROR_DATASET_MISSING);
    std::filesystem::resize_file(folder / "Posters.dat", 100);
    EXPECT_EQ(kit.LoadDataset(datasetPath), AR_INIT_ERROR_DATASET_INVALID);
}

TEST_F(KitFixture, CameraSettingsNeedARunningCamera)
{
    kit.ConfigureFeed("scripted");
    ASSERT_EQ(kit.Initialize(), AR_INIT_SUCCESS);
    EXPECT_FALSE(kit.SetTorch(true));
    EXPECT_FALSE(kit.SetFocusMode(2));
    ASSERT_TRUE(kit.StartCamera());
    EXPECT_TRUE(kit.SetTorch(true));
    EXPECT_TRUE(kit.Torch());
    EXPECT_TRUE(kit.SetFocusMode(2));
    EXPECT_FALSE(kit.SetFocusMode(5));
    EXPECT_EQ(kit.FocusMode(), 2);

    // An enabled format keeps a copy of every frame.
    EXPECT_FALSE(kit.SetFrameFormat(3, true));
    EXPECT_TRUE(kit.SetFrameFormat(AR_FRAME_FORMAT_GRAYSCALE, true));
    cv::Mat frame(100, 120, CV_8UC3, cv::Scalar(10, 20, 30));
    ASSERT_TRUE(kit.PushScriptedFrame(frame.cols, frame.rows, 3, frame.data));
    UpdateNextFrame(kit, nullptr, 0);
    std::vector<unsigned char> pixels(120 * 100);
    int width = 0, height = 0;
    EXPECT_EQ(kit.CameraImage(AR_FRAME_FORMAT_GRAYSCALE, pixels.data(), int(pixels.size()), width, height), 12000);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 100);
    EXPECT_EQ(pixels[0], cv::saturate_cast<unsigned char>(0.299 * 30 + 0.587 * 20 + 0.114 * 10));
    EXPECT_EQ(kit.CameraImage(AR_FRAME_FORMAT_GRAYSCALE, pixels.data(), 100, width, height), 0); // too small
    EXPECT_EQ(kit.CameraImage(AR_FRAME_FORMAT_RGB888, pixels.data(), int(pixels.size()), width, height), 0);

    kit.StopCamera();
    EXPECT_FALSE(kit.Torch());
}

TEST_F(KitFixture, ActiveTargetsAreTrackedFrameByFrame)
{
    kit.ConfigureFeed("scripted");
    ASSERT_EQ(kit.Initialize(), AR_INIT_SUCCESS);
    const int handle = kit.LoadDataset(datasetPath);
    ASSERT_EQ(handle, 0);
    ASSERT_EQ(kit.TargetCount(), 2);
    EXPECT_EQ(kit.Target(1)->name, "Other");
    ArTargetState states[4];
    EXPECT_EQ(UpdateNextFrame(kit, states, 4), 0); // the camera is not running

    kit.StartCamera();
    kit.StartTracker();
    EXPECT_EQ(UpdateNextFrame(kit, states, 4), 0); // nothing active
    kit.SetDatasetActive(handle, true);

    const TargetPose truth = MakeViewPose(0.3, 15, -20, 30, 0.01, 0);
    for (uint32_t seed : {1u, 2u})
    {
        cv::Mat frame = FrameAt(truth, seed);
        ASSERT_TRUE(kit.PushScriptedFrame(frame.cols, frame.rows, 3, frame.data));
    }
    ASSERT_EQ(UpdateNextFrame(kit, states, 4), 2);
    EXPECT_EQ(states[0].targetId, 0);
    EXPECT_EQ(states[0].status, int(TrackingStatus::Detected));
    EXPECT_EQ(states[1].targetId, 1);
    EXPECT_EQ(states[1].status, int(TrackingStatus::NotFound));
    const TargetPose found = PoseOf(states[0]);
    EXPECT_LT(RotationErrorDegrees(found, truth), 1.0);
    EXPECT_LT(TranslationError(found, truth), 0.003);
    UpdateNextFrame(kit, states, 4);
    EXPECT_EQ(states[0].status, int(TrackingStatus::Tracked));
    // No new frame: the states stay as they were.
    UpdateNextFrame(kit, states, 4);
    EXPECT_EQ(states[0].status, int(TrackingStatus::Tracked));

    kit.StopTracker();
    UpdateNextFrame(kit, states, 4);
    EXPECT_EQ(states[0].status, int(TrackingStatus::NotFound));
}

// A dataset named again, by the same path or another one to the same files, is the one loaded:
// its handle, its targets held once and tracked once a frame, and one message however often.
TEST_F(KitFixture, ADatasetNamedAgainIsLoadedAndTrackedOnce)
{
    std::filesystem::create_directories(folder / "sub");
    const struct
    {
        const char* how;
        std::string again;
    } cases[] = {
        {"the same path", datasetPath},
        {"through a dot", (folder / "." / "Posters.xml").string()},
        {"through a folder and back", (folder / "sub" / ".." / "Posters.xml").string()},
    };
    for (const auto& [how, again] : cases)
    {
        SCOPED_TRACE(how);
        KitSession session;
        session.ConfigureFeed("scripted");
        ASSERT_EQ(session.Initialize(), AR_INIT_SUCCESS);
        testing::internal::CaptureStderr();
        std::vector<int> handles = {session.LoadDataset(datasetPath)};
        for (int i = 0; i < 3; ++i)
            handles.push_back(session.LoadDataset(again));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(handles, (std::vector<int>{0, 0, 0, 0}));
        EXPECT_EQ(session.TargetCount(), 2);
        EXPECT_EQ(CountOf(said, "is named more than once; it is loaded and tracked once"), 1u) << said;
        EXPECT_NE(said.find("dataset '" + again + "'"), std::string::npos) << said;

        for (int handle : handles)
            session.SetDatasetActive(handle, true);
        session.StartCamera();
        session.StartTracker();
        cv::Mat frame = FrameAt(MakeViewPose(0.3, 15, -20, 30), 1);
        ASSERT_TRUE(session.PushScriptedFrame(frame.cols, frame.rows, 3, frame.data));
        ArTargetState states[8];
        ASSERT_EQ(UpdateNextFrame(session, states, 8), 2);
        EXPECT_EQ(states[0].status, int(TrackingStatus::Detected));
        session.Deinitialize();
    }
}

// The datasets switched between two frames set the tracker up once, at the next frame, however
// many they are; switching one to the state it has changes nothing.
TEST_F(KitFixture, DatasetsSwitchedTogetherRebuildTheTrackerOnce)
{
    kit.ConfigureFeed("scripted");
    ASSERT_EQ(kit.Initialize(), AR_INIT_SUCCESS);
    std::vector<int> handles;
    for (int i = 0; i < 8; ++i)
    {
        const std::filesystem::path copy = folder / ("Copy" + std::to_string(i) + ".xml");
        std::filesystem::copy_file(datasetPath, copy);
        std::filesystem::copy_file(DatasetDataPath(datasetPath), DatasetDataPath(copy.string()));
        handles.push_back(kit.LoadDataset(copy.string()));
        ASSERT_GE(handles.back(), 0) << kit.LastError();
    }
    kit.StartCamera();
    const struct
    {
        int switched; // the first ones of the handles
        bool active;
        int rebuilds;
        int targets;
    } steps[] = {{1, true, 1, 2}, {1, true, 0, 2}, {8, true, 1, 16}, {8, true, 0, 16}, {7, false, 1, 2}, {8, false, 1, 0}};
    for (const auto& [switched, active, rebuilds, targets] : steps)
    {
        SCOPED_TRACE(std::to_string(switched) + (active ? " on" : " off"));
        const int before = kit.TrackerRebuilds();
        for (int i = 0; i < switched; ++i)
            EXPECT_TRUE(kit.SetDatasetActive(handles[size_t(i)], active));
        EXPECT_EQ(UpdateNextFrame(kit, nullptr, 0), targets);
        EXPECT_EQ(kit.TrackerRebuilds() - before, rebuilds);
    }
}

// Past the session's bounds a dataset is refused whole, with its reason as the failure's one
// message, and nothing of it is held; the datasets loaded before it stay as they were.
TEST_F(KitFixture, PastTheSessionsBoundsADatasetIsRefusedAndNothingOfItIsHeld)
{
    Dataset empty;
    Dataset manyTargets;
    for (int i = 0; i < int(kMaxSessionTargets) / 2 + 1; ++i)
        manyTargets.targets.push_back(MakeDatasetTarget({"T" + std::to_string(i), 0.1f, 0.1f}, MakeTargetImage(uint32_t(i), 64, 64)));
    std::string error;
    Dataset fixture;
    ASSERT_TRUE(LoadDataset(datasetPath, fixture, error)) << error;
    size_t fixtureKeypoints = 0;
    for (const DatasetTarget& target : fixture.targets)
        fixtureKeypoints += target.keypoints.size();
    const size_t keypointFits = kMaxSessionKeypoints / fixtureKeypoints;
    ASSERT_LT(keypointFits, kMaxSessionDatasets); // the key points' bound comes first

    const struct
    {
        const char* name;
        const Dataset& dataset;
        size_t fits;
        std::string past;
    } cases[] = {
        {"empty", empty, kMaxSessionDatasets, "past 16 datasets (it holds 16)"},
        {"many targets", manyTargets, 1, "past 64 targets (it holds 33)"},
        {"many key points", fixture, keypointFits, "past 40000 key points (it holds " + std::to_string(keypointFits * fixtureKeypoints) + ")"},
    };
    for (const auto& [name, dataset, fits, past] : cases)
    {
        SCOPED_TRACE(name);
        KitSession session;
        session.ConfigureFeed("scripted");
        ASSERT_EQ(session.Initialize(), AR_INIT_SUCCESS);
        std::vector<std::string> paths;
        for (size_t i = 0; i < fits + 2; ++i)
        {
            paths.push_back((folder / (std::string(name) + std::to_string(i) + ".xml")).string());
            ASSERT_TRUE(SaveDataset(paths.back(), dataset, error)) << error;
        }
        for (size_t i = 0; i < fits; ++i)
            ASSERT_EQ(session.LoadDataset(paths[i]), int(i)) << session.LastError();
        const int targets = session.TargetCount();
        testing::internal::CaptureStderr();
        for (size_t i = fits; i < fits + 2; ++i)
        {
            EXPECT_EQ(session.LoadDataset(paths[i]), AR_INIT_ERROR_DATASET_INVALID);
            EXPECT_EQ(session.LastError(), "dataset '" + paths[i] + "' would take the kit " + past + "; it is not loaded");
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), ""); // the caller reports the failure
        EXPECT_EQ(session.TargetCount(), targets);
        EXPECT_FALSE(session.SetDatasetActive(int(fits), true));
        session.Deinitialize();
    }
}

TEST_F(KitFixture, AnImageSequenceGivesAFrameAnUpdateAndHoldsItsLast)
{
    std::filesystem::create_directories(folder / "feed");
    for (int i = 0; i < 3; ++i)
        cv::imwrite((folder / "feed" / ("frame" + std::to_string(i) + ".png")).string(),
                    cv::Mat(120, 160, CV_8UC3, cv::Scalar(i * 50, 0, 0)));
    std::filesystem::create_directories(folder / "feed" / "notes.png"); // a folder is no frame
    kit.ConfigureFeed("images:" + (folder / "feed").string());
    kit.SetFieldOfView(60);
    ASSERT_EQ(kit.Initialize(), AR_INIT_SUCCESS); // takes frame0
    EXPECT_EQ(kit.Camera().width, 160);
    EXPECT_NEAR(kit.Camera().VerticalFieldOfViewDegrees(), 60.0, 1e-9);
    kit.StartCamera();
    kit.SetFrameFormat(AR_FRAME_FORMAT_RGB888, true);
    std::vector<unsigned char> pixels(160 * 120 * 3);
    int width, height;
    const int blueOfFrame[] = {50, 100, 100};
    for (int blue : blueOfFrame)
    {
        UpdateNextFrame(kit, nullptr, 0);
        kit.CameraImage(AR_FRAME_FORMAT_RGB888, pixels.data(), int(pixels.size()), width, height);
        EXPECT_EQ(pixels[2], blue);
    }
}

// While the tracker runs, the next frame is taken and tracked ahead, between Updates: each Update
// still shows the feed's next frame, with that frame's own pose, camera image and record line, and
// a change to the tracker in between is applied to the frame waiting ahead.
TEST_F(KitFixture, WhileTheTrackerRunsEachUpdateShowsTheNextFrameWithItsOwnPose)
{
    std::filesystem::create_directories(folder / "feed");
    const TargetPose truth[] = {MakeViewPose(0.3, 0, 0, 0), MakeViewPose(0.3, 15, -20, 30, 0.01, 0),
                                MakeViewPose(0.35, -20, 10, -15, -0.01, 0.005), MakeViewPose(0.28, 10, 25, 5),
                                MakeViewPose(0.32, -5, -15, 40, 0, -0.01)};
    std::vector<cv::Mat> frames;
    for (size_t i = 0; i < std::size(truth); ++i)
    {
        frames.push_back(FrameAt(truth[i], uint32_t(i + 1)));
        cv::imwrite((folder / "feed" / ("frame" + std::to_string(i) + ".png")).string(), frames.back());
    }
    kit.ConfigureFeed("images:" + (folder / "feed").string());
    ASSERT_EQ(kit.Initialize(), AR_INIT_SUCCESS); // takes frame0
    const int handle = kit.LoadDataset(datasetPath);
    kit.SetDatasetActive(handle, true);
    kit.StartCamera();
    kit.StartTracker();
    kit.SetFrameFormat(AR_FRAME_FORMAT_RGB888, true);
    const std::string record = (folder / "record.txt").string();
    ASSERT_TRUE(kit.SetTrackingLog(record));

    std::vector<unsigned char> pixels(640 * 480 * 3);
    int width = 0, height = 0;
    auto expectShown = [&](size_t frame) {
        ASSERT_EQ(kit.CameraImage(AR_FRAME_FORMAT_RGB888, pixels.data(), int(pixels.size()), width, height), int(pixels.size()));
        cv::Mat rgb;
        cv::cvtColor(frames[frame], rgb, cv::COLOR_BGR2RGB);
        EXPECT_EQ(std::memcmp(pixels.data(), rgb.data, pixels.size()), 0) << "camera image of frame " << frame;
    };
    ArTargetState states[2];
    for (size_t frame = 1; frame <= 2; ++frame)
    {
        ASSERT_EQ(UpdateNextFrame(kit, states, 2), 2);
        EXPECT_LT(RotationErrorDegrees(PoseOf(states[0]), truth[frame]), 1.0) << "frame " << frame;
        EXPECT_LT(TranslationError(PoseOf(states[0]), truth[frame]), 0.003) << "frame " << frame;
        expectShown(frame);
    }
    EXPECT_EQ(states[0].status, int(TrackingStatus::Tracked));

    // Frame 3 is tracked ahead with both targets: without the poster's dataset it has no result.
    kit.SetDatasetActive(handle, false);
    EXPECT_EQ(UpdateNextFrame(kit, states, 2), 0);
    expectShown(3);
    // Frame 4, tracked ahead with no target, is tracked again once the dataset is back.
    kit.SetDatasetActive(handle, true);
    ASSERT_EQ(UpdateNextFrame(kit, states, 2), 2);
    EXPECT_EQ(states[0].status, int(TrackingStatus::Detected));
    EXPECT_LT(RotationErrorDegrees(PoseOf(states[0]), truth[4]), 1.0);
    expectShown(4);

    // The record has a line per target for the frames tracked with targets, numbered from 0.
    std::ifstream lines(record);
    std::vector<std::string> framesAndNames;
    for (std::string line; std::getline(lines, line);)
        framesAndNames.push_back(line.substr(0, line.find(' ', line.find(' ') + 1)));
    EXPECT_EQ(framesAndNames, (std::vector<std::string>{"1 Poster", "1 Other", "2 Poster", "2 Other", "4 Poster", "4 Other"}));
}

// The session is one camera: several behaviours asking in one frame (several AR cameras) take one
// frame from the feed and track it once, and each reads the same states and camera image; the
// next frame advances the feed once more.
TEST_F(KitFixture, SeveralAskersInOneFrameShareOneFeedFrameAndOneTrackingPass)
{
    std::filesystem::create_directories(folder / "feed");
    std::vector<TargetPose> truth;
    for (int i = 0; i < 6; ++i)
    {
        truth.push_back(MakeViewPose(0.28 + 0.01 * i, -15 + 6 * i, 10 - 4 * i, 5 * i));
        cv::imwrite((folder / "feed" / ("frame" + std::to_string(i) + ".png")).string(), FrameAt(truth.back(), uint32_t(i + 1)));
    }
    kit.ConfigureFeed("images:" + (folder / "feed").string());
    ASSERT_EQ(kit.Initialize(), AR_INIT_SUCCESS); // shows frame0
    kit.SetDatasetActive(kit.LoadDataset(datasetPath), true);
    kit.StartCamera();
    kit.StartTracker();
    kit.SetFrameFormat(AR_FRAME_FORMAT_RGB888, true);
    ASSERT_EQ(kit.Update(0, nullptr, 0), 2); // shows frame1 and takes frame2 ahead

    constexpr int kAskers = 3;
    for (int64_t frame = 1; frame <= 3; ++frame)
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const uint64_t shownBefore = kit.ShownFrameNumber();
        const uint64_t passesBefore = kit.TrackingPasses();
        ArTargetState states[kAskers][2] = {};
        std::vector<unsigned char> images[kAskers];
        for (int asker = 0; asker < kAskers; ++asker)
        {
            ASSERT_EQ(kit.Update(frame, states[asker], 2), 2);
            int width = 0, height = 0;
            images[asker].resize(640 * 480 * 3);
            ASSERT_EQ(kit.CameraImage(AR_FRAME_FORMAT_RGB888, images[asker].data(), int(images[asker].size()), width, height),
                      int(images[asker].size()));
        }
        EXPECT_EQ(kit.ShownFrameNumber(), shownBefore + 1) << "one feed frame";
        EXPECT_EQ(kit.TrackingPasses(), passesBefore + 1) << "one tracking pass (the frame after it, ahead)";
        const TargetPose& shown = truth[size_t(frame + 1)];
        EXPECT_LT(RotationErrorDegrees(PoseOf(states[0][0]), shown), 1.0);
        EXPECT_LT(TranslationError(PoseOf(states[0][0]), shown), 0.003);
        for (int asker = 1; asker < kAskers; ++asker)
        {
            EXPECT_EQ(std::memcmp(states[asker], states[0], sizeof(states[0])), 0) << "asker " << asker << "'s states";
            EXPECT_TRUE(images[asker] == images[0]) << "asker " << asker << "'s camera image";
        }
    }

    // Stopped and started again within the frame (a scene loaded anew), the kit takes a frame at
    // that frame's number: it is another session's first.
    kit.Deinitialize();
    ASSERT_EQ(kit.Initialize(), AR_INIT_SUCCESS);
    kit.StartCamera();
    const uint64_t shownAtStart = kit.ShownFrameNumber();
    kit.Update(3, nullptr, 0);
    EXPECT_EQ(kit.ShownFrameNumber(), shownAtStart + 1);
}

// A feed whose frames change on the way: every frame is checked, and one the tracker cannot use
// is skipped with a message while the last good one stays (a 1 x 1 image made ORB throw). Each
// skipped frame is named by its place in the feed, the files the feed passed over counted, and the
// tracking record numbers the frames after them by their places too.
TEST_F(KitFixture, AnUnusableFrameAfterAGoodOneIsSkippedWithAMessage)
{
    std::filesystem::create_directories(folder / "feed");
    const TargetPose truth = MakeViewPose(0.3, 15, -20, 30, 0.01, 0);
    cv::imwrite((folder / "feed" / "frame0.png").string(), FrameAt(truth, 1));
    cv::imwrite((folder / "feed" / "frame1.png").string(), cv::Mat(1, 1, CV_8UC3, cv::Scalar(9, 9, 9)));
    WriteBytes(folder / "feed" / "frame2.png", PngClaiming(9000, 9000));
    cv::imwrite((folder / "feed" / "frame3.png").string(), cv::Mat(40, 300, CV_8UC3, cv::Scalar(9, 9, 9)));
    cv::imwrite((folder / "feed" / "frame4.png").string(), FrameAt(truth, 2));
    kit.ConfigureFeed("images:" + (folder / "feed").string());
    ASSERT_EQ(kit.Initialize(), AR_INIT_SUCCESS); // takes frame0
    kit.SetDatasetActive(kit.LoadDataset(datasetPath), true);
    kit.StartCamera();
    kit.StartTracker();
    const std::string record = (folder / "record.txt").string();
    ASSERT_TRUE(kit.SetTrackingLog(record));
    ArTargetState states[2];
    for (const char* skipped : {"camera frame 2 (1x1) skipped", "camera frame 4 (300x40) skipped"})
    {
        testing::internal::CaptureStderr();
        UpdateNextFrame(kit, states, 2);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find(skipped), std::string::npos) << printed;
        EXPECT_NE(kit.LastError().find(skipped), std::string::npos) << kit.LastError();
        EXPECT_EQ(kit.Camera().width, 640) << "the last good frame stays";
    }
    ASSERT_EQ(UpdateNextFrame(kit, states, 2), 2);
    EXPECT_EQ(states[0].status, int(TrackingStatus::Detected)) << "the next good frame is tracked";
    std::ifstream lines(record);
    std::string first;
    ASSERT_TRUE(std::getline(lines, first));
    EXPECT_EQ(first.substr(0, first.find(' ', first.find(' ') + 1)), "4 Poster") << "the feed's fifth frame, counted from 0";
}

TEST_F(KitFixture, FramesHandedInAreCheckedBeforeUse)
{
    std::vector<unsigned char> pixels(200 * 100 * 4, 7);
    EXPECT_FALSE(kit.PushScriptedFrame(200, 100, 3, pixels.data())) << "no scripted feed before start-up";
    kit.ConfigureFeed("scripted");
    ASSERT_EQ(kit.Initialize(), AR_INIT_SUCCESS);
    const struct
    {
        int width, height, channels;
        bool withPixels;
    } refused[] = {{0, 100, 3, true}, {200, -1, 3, true}, {200, 100, 2, true}, {200, 100, 5, true}, {9000, 100, 1, true}, {200, 100, 3, false}};
    for (const auto& frame : refused)
        EXPECT_FALSE(kit.PushScriptedFrame(frame.width, frame.height, frame.channels, frame.withPixels ? pixels.data() : nullptr))
            << frame.width << " x " << frame.height << " x " << frame.channels;
    for (int channels : {1, 3, 4})
        EXPECT_TRUE(kit.PushScriptedFrame(200, 100, channels, pixels.data())) << channels;
    kit.StartCamera();
    UpdateNextFrame(kit, nullptr, 0);
    EXPECT_EQ(kit.Camera().width, 200) << "grey, BGR and BGRA frames all become camera frames";
}

// Frames larger than the kit's setting are skipped with a message; image files are judged by the
// headers libpng and libjpeg read, and by the format their bytes show, before anything is decoded.
TEST_F(KitFixture, FramesLargerThanTheSettingAreSkippedBeforeDecoding)
{
    const std::filesystem::path feed = folder / "feed";
    std::filesystem::create_directories(feed);
    cv::imwrite((feed / "frame0.png").string(), cv::Mat(120, 160, CV_8UC3, cv::Scalar(1, 0, 0)));
    cv::imwrite((feed / "frame1.jpg").string(), cv::Mat(200, 300, CV_8UC3, cv::Scalar(2, 0, 0)));
    WriteBytes(feed / "frame2.png", PngClaiming(9000, 9000));
    // Decoded whole, each of these would be a frame of 3 MB above the bound.
    WriteBytes(feed / "frame3.jpg", JpegClaiming(1000, 1000));
    cv::imwrite((feed / "frame4.bmp").string(), cv::Mat(300, 300, CV_8UC3, cv::Scalar(5, 0, 0)));
    std::filesystem::rename(feed / "frame4.bmp", feed / "frame4.png");
    cv::imwrite((feed / "frame5.png").string(), cv::Mat(120, 160, CV_8UC3, cv::Scalar(6, 0, 0)));

    // The header alone gives the size: a 20000 x 20000 claim costs nothing.
    const struct
    {
        std::vector<unsigned char> bytes;
        bool read;
        int width, height;
    } headers[] = {
        {JpegClaiming(20000, 20000), true, 20000, 20000},
        {PngClaiming(9000, 7000), true, 9000, 7000},
        {{0xFF, 0xD8, 0xFF, 0xC0, 0, 17}, false, 0, 0}, // ends inside its start of frame
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13}, false, 0, 0},
        {{'B', 'M', 0, 0, 0, 0}, false, 0, 0},
    };
    for (const auto& header : headers)
    {
        int width = 0, height = 0;
        EXPECT_EQ(ReadImageSize(header.bytes.data(), header.bytes.size(), width, height), header.read) << header.bytes.size();
        if (header.read)
        {
            EXPECT_EQ(std::pair(width, height), std::pair(header.width, header.height));
        }
    }
    int width = 0, height = 0;
    EXPECT_FALSE(ReadImageFileSize(datasetPath, width, height)) << "an XML file is no image";

    kit.SetMaxFrameSide(256);
    kit.ConfigureFeed("images:" + feed.string());
    ASSERT_EQ(kit.Initialize(), AR_INIT_SUCCESS); // takes frame0
    kit.StartCamera();
    kit.SetFrameFormat(AR_FRAME_FORMAT_RGB888, true);
    testing::internal::CaptureStderr();
    UpdateNextFrame(kit, nullptr, 0);
    const std::string printed = testing::internal::GetCapturedStderr();
    for (const char* refused : {"frame1.jpg' (300x200) is larger than 256 pixels a side", "frame2.png' (9000x9000) is larger than 256 pixels a side",
                                "frame3.jpg' (1000x1000) is larger than 256 pixels a side", "frame4.png' is neither a PNG nor a JPEG image"})
        EXPECT_EQ(CountOf(printed, refused), 1u) << refused << "\n" << printed;
    EXPECT_EQ(CountOf(printed, "camera frame"), 0u) << "no frame was decoded to be skipped after\n" << printed;
    std::vector<unsigned char> pixels(160 * 120 * 3);
    kit.CameraImage(AR_FRAME_FORMAT_RGB888, pixels.data(), int(pixels.size()), width, height);
    EXPECT_EQ(pixels[2], 6) << "the next frame within the bound is the one shown";

    // A frame that only shows its size once decoded (a program's) is skipped after.
    kit.Deinitialize();
    kit.ConfigureFeed("scripted");
    ASSERT_EQ(kit.Initialize(), AR_INIT_SUCCESS);
    kit.StartCamera();
    std::vector<unsigned char> wide(300 * 100 * 3, 9);
    ASSERT_TRUE(kit.PushScriptedFrame(300, 100, 3, wide.data()));
    testing::internal::CaptureStderr();
    UpdateNextFrame(kit, nullptr, 0);
    const std::string skipped = testing::internal::GetCapturedStderr();
    EXPECT_NE(skipped.find("(300x100) skipped: above 256 pixels a side"), std::string::npos) << skipped;
}

// A video's frames are as large as its stream says: above the bound none is read (reading decodes
// it), and that is said once, not once a frame; at start-up such a feed is refused with the reason.
TEST_F(KitFixture, AVideoLargerThanTheSettingIsNotDecoded)
{
    const std::string video = (folder / "feed.avi").string();
    std::string error;
    const FeedCodecs* codecs = GetFeedCodecs(error);
    ASSERT_NE(codecs, nullptr) << error;
    void* writer = codecs->openWriter(video, "MJPG", 30.0, 320, 240);
    ASSERT_NE(writer, nullptr);
    for (int frame = 0; frame < 6; ++frame)
        codecs->writeFrame(writer, cv::Mat(240, 320, CV_8UC3, cv::Scalar(40.0 * frame, 0, 0)));
    codecs->closeWriter(writer);

    kit.ConfigureFeed("video:" + video);
    ASSERT_EQ(kit.Initialize(), AR_INIT_SUCCESS);
    EXPECT_EQ(kit.Camera().width, 320);
    kit.StartCamera();
    kit.SetMaxFrameSide(256);
    testing::internal::CaptureStderr();
    for (int update = 0; update < 3; ++update)
        UpdateNextFrame(kit, nullptr, 0);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountOf(printed, "feed.avi' (320x240) is larger than 256 pixels a side"), 1u) << printed;
    EXPECT_EQ(CountOf(printed, "camera frame"), 0u) << printed;
    kit.SetMaxFrameSide(4096);
    UpdateNextFrame(kit, nullptr, 0);
    EXPECT_EQ(kit.Camera().width, 320) << "within the bound again, the video plays on";

    // At start-up the refusal is the one message, the start-up error's, which the program shows:
    // the kit prints nothing besides, and its code is that of frames the kit cannot track in, not
    // that of a feed text naming no source ("The camera setting names no known camera.").
    KitSession bounded;
    bounded.SetMaxFrameSide(256);
    bounded.ConfigureFeed("video:" + video);
    testing::internal::CaptureStderr();
    EXPECT_EQ(bounded.Initialize(), AR_INIT_ERROR_DEVICE_NOT_SUPPORTED);
    const std::string atStart = testing::internal::GetCapturedStderr();
    EXPECT_NE(bounded.LastError().find("feed.avi' (320x240) is larger than 256 pixels a side"), std::string::npos) << bounded.LastError();
    EXPECT_EQ(atStart, "") << "the refusal is not printed besides";
}

// Through the plug-in functions the program calls: a video refused at start-up gives its refusal
// as the start-up error, once, with the code of frames the kit cannot track in; the code of a feed
// text that names no source, whose window says "The camera setting names no known camera.", is
// for that alone.
TEST_F(KitFixture, AVideoRefusedAtStartUpGivesItsRefusalAlone)
{
    const std::string video = (folder / "feed.avi").string();
    const int side = FrameSource::kDefaultMaxFrameSide + 104;
    WriteBytes(video, MotionJpegAvi({BlankGreyJpeg(side, side), BlankGreyJpeg(side, side)}, side, side));
    ASSERT_EQ(arConfigureFeed(("video:" + video).c_str()), 1);
    testing::internal::CaptureStderr();
    const int code = arInitialize();
    const std::string printed = testing::internal::GetCapturedStderr();
    const std::string error = arGetLastError();
    arDeinitialize();
    EXPECT_EQ(code, AR_INIT_ERROR_DEVICE_NOT_SUPPORTED);
    EXPECT_EQ(arIsInitialized(), 0);
    EXPECT_EQ(error, "video '" + video + "' (4200x4200) is larger than 4096 pixels a side");
    EXPECT_EQ(printed, "") << "the refusal is the one message";

    ASSERT_EQ(arConfigureFeed("webcam"), 0);
    EXPECT_EQ(arInitialize(), AR_INIT_ERROR_INVALID_FEED) << "a feed text naming no source";
}

// An image file is judged before it is read whole: by its size on disk, then by the format and
// the size its header gives. Only a file within both bounds is read, so what the feed reads stays
// bounded by them whatever the files hold (a 7 GB file named 001.png once failed to allocate and
// crashed the program; a 192 MB BMP named .png cost 413 MB before it was refused; a 100 MB file
// of a JPEG's signature and no marker after it was read whole by the header read, scanning for
// one, as was a 100 MB PNG of an unknown chunk after its IHDR, read through to find its image
// data). A file that cannot be read is a skipped frame with its reason.
TEST_F(KitFixture, AnImageFileIsJudgedBeforeItIsReadWhole)
{
    const std::filesystem::path feed = folder / "feed";
    std::filesystem::create_directories(feed);
    cv::imwrite((feed / "000.png").string(), cv::Mat(120, 160, CV_8UC3, cv::Scalar(1, 0, 0)));
    WriteSparseFile(feed / "001.png", {}, uintmax_t(7) << 30);
    WriteSparseFile(feed / "002.png", {'B', 'M'}, uintmax_t(192) << 20);
    // Within the file bound: judged by their first bytes, not read whole either.
    WriteSparseFile(feed / "003.png", {'B', 'M'}, uintmax_t(96) << 20);
    WriteSparseFile(feed / "004.png", PngClaiming(9000, 9000), uintmax_t(96) << 20);
    WriteSparseFile(feed / "005.jpg", {0xFF, 0xD8, 0xFF}, uintmax_t(100) << 20);
    WriteSparseFile(feed / "006.png", PngAfterUnknownChunk((100u << 20) - 45, false), uintmax_t(100) << 20);
    cv::imwrite((feed / "007.png").string(), cv::Mat(120, 160, CV_8UC3, cv::Scalar(5, 0, 0)));
    cv::imwrite((feed / "008.png").string(), cv::Mat(120, 160, CV_8UC3, cv::Scalar(6, 0, 0)));
    kit.ConfigureFeed("images:" + feed.string());
    ASSERT_EQ(kit.Initialize(), AR_INIT_SUCCESS); // takes 000.png
    std::filesystem::remove(feed / "007.png");    // gone after the folder was listed
    kit.StartCamera();
    kit.SetFrameFormat(AR_FRAME_FORMAT_RGB888, true);

    const std::optional<uint64_t> readBefore = BytesReadSoFar();
    testing::internal::CaptureStderr();
    UpdateNextFrame(kit, nullptr, 0);
    const std::optional<uint64_t> readAfter = BytesReadSoFar();
    const std::string printed = testing::internal::GetCapturedStderr();
    const std::string fileBound = " bytes) is larger than the " + std::to_string(FrameSource::MaxImageFileBytes(4096)) +
                                  " bytes an image of at most 4096 pixels a side takes";
    for (const std::string& refused : {"001.png' (7516192768" + fileBound, "002.png' (201326592" + fileBound,
                                       std::string("003.png' is neither a PNG nor a JPEG image"),
                                       std::string("004.png' (9000x9000) is larger than 4096 pixels a side"),
                                       std::string("005.jpg' has a header that cannot be read"),
                                       std::string("006.png' has a header that cannot be read"), std::string("007.png' cannot be read")})
        EXPECT_EQ(CountOf(printed, refused), 1u) << refused << "\n" << printed;
    if (readBefore && readAfter)
    {
        EXPECT_LT(*readAfter - *readBefore, kMaxJpegHeaderBytes + kMaxPngHeaderBytes + (uint64_t(1) << 20))
            << "the files refused were not read, but for the header reads' bounds";
    }
    std::vector<unsigned char> pixels(160 * 120 * 3);
    int width = 0, height = 0;
    kit.CameraImage(AR_FRAME_FORMAT_RGB888, pixels.data(), int(pixels.size()), width, height);
    EXPECT_EQ(pixels[2], 6) << "the next readable file is the frame shown";

    // A header read within its bound gives the image's size, from memory (a motion-JPEG video's
    // frame) as from a file; one past it gives none.
    const auto expectHeaderRead = [&](const std::vector<unsigned char>& bytes, const char* fileName, bool read, int side) {
        WriteBytes(folder / fileName, bytes);
        width = height = 0;
        EXPECT_EQ(ReadImageSize(bytes.data(), bytes.size(), width, height), read);
        EXPECT_EQ(ReadImageFileSize((folder / fileName).string(), width, height), read);
        if (read)
        {
            EXPECT_EQ(std::pair(width, height), std::pair(side, side));
        }
    };
    // The JPEG header read's bound is what 64 segments of the largest size take: 63 before the
    // image's own are read through, 64 not.
    for (const auto& [segments, read] : {std::pair(63, true), std::pair(64, false)})
    {
        SCOPED_TRACE(segments);
        expectHeaderRead(JpegAfterLargestSegments(segments), "segments.jpg", read, 16);
    }

    // The PNG header read's bound holds its chunks before its first IDAT, that IDAT's length and
    // type included: an unknown chunk that fills it to its last byte is read through, one a byte
    // larger not.
    const std::vector<unsigned char> emptyChunk = PngAfterUnknownChunk(0, true);
    const char idat[] = "IDAT";
    const size_t throughIdat = size_t(std::search(emptyChunk.begin(), emptyChunk.end(), idat, idat + 4) - emptyChunk.begin()) + 4;
    for (const auto& [beyond, read] : {std::pair(0u, true), std::pair(1u, false)})
    {
        SCOPED_TRACE(beyond);
        expectHeaderRead(PngAfterUnknownChunk(uint32_t(kMaxPngHeaderBytes - throughIdat) + beyond, true), "chunk.png", read, 8);
    }

    // The file bound follows the frame bound: a PNG within 256 pixels a side but larger than such
    // an image is honestly written is not read either.
    EXPECT_EQ(FrameSource::MaxImageFileBytes(4096), 143659264u);
    EXPECT_EQ(FrameSource::MaxImageFileBytes(1 << 30), FrameSource::MaxImageFileBytes(1 << 20)) << "no overflow";
    kit.Deinitialize();
    const std::filesystem::path small = folder / "small";
    std::filesystem::create_directories(small);
    cv::imwrite((small / "0.png").string(), cv::Mat(120, 160, CV_8UC3, cv::Scalar(1, 0, 0)));
    WriteSparseFile(small / "1.png", PngClaiming(200, 200), FrameSource::MaxImageFileBytes(256) + 1);
    kit.SetMaxFrameSide(256);
    kit.ConfigureFeed("images:" + small.string());
    ASSERT_EQ(kit.Initialize(), AR_INIT_SUCCESS);
    kit.StartCamera();
    testing::internal::CaptureStderr();
    UpdateNextFrame(kit, nullptr, 0);
    const std::string bounded = testing::internal::GetCapturedStderr();
    EXPECT_NE(bounded.find("1.png' (" + std::to_string(FrameSource::MaxImageFileBytes(256) + 1) + " bytes) is larger than the"),
              std::string::npos)
        << bounded;
}

// A video's every frame keeps the size its stream opened with: a frame of another size is
// skipped before the kit converts it, and the frame before it stays on. Once they went on in
// silence, the reader's scaler alone complaining, and a 640 x 480 stream's 1280 x 720 frames came
// out as 640 x 480 pictures of something else; then each was a line of its own, a stream of them
// a line a frame. Frames of one other size one after another are one message naming the feed and
// the first and last of them, said when the run ends: at a frame of another size again, at the
// next good one, at the stream's end, or as the kit stops.
TEST_F(KitFixture, AVideoFrameOfAnotherSizeIsSkippedWithItsPlace)
{
    const std::string video = (folder / "feed.avi").string();
    std::vector<std::vector<unsigned char>> frames = {JpegOf(640, 480, 10),   JpegOf(640, 480, 20), JpegOf(640, 480, 30),
                                                      JpegOf(1280, 720, 40),  JpegOf(1280, 720, 50), BlankGreyJpeg(16000, 16000),
                                                      JpegOf(640, 480, 70)};
    frames.insert(frames.end(), 20, JpegOf(1280, 720, 80)); // frames 8 to 27
    frames.insert(frames.end(), {JpegOf(640, 480, 90), JpegOf(1280, 720, 100), JpegOf(1280, 720, 110)});
    WriteBytes(video, MotionJpegAvi(frames, 640, 480));
    const std::string otherSize = " not the size the stream opened with (640x480), skipped\n";
    const std::string said = "AR kit: camera feed: video '" + video + "' ";
    const struct
    {
        int updates;
        int shownBlue;
        std::string printed; // by the last of the updates, the ones before printing nothing
    } updates[] = {
        {1, 20, ""},
        {1, 30, ""},
        {2, 30, ""}, // frames 4 and 5
        {1, 30, said + "frames 4-5 (1280x720) are" + otherSize},
        {1, 70, said + "frame 6 (16000x16000) is" + otherSize},
        {20, 70, ""}, // frames 8 to 27
        {1, 90, said + "frames 8-27 (1280x720) are" + otherSize},
        {2, 90, ""}, // frames 29 and 30, the last
        {1, 90, said + "frames 29-30 (1280x720) are" + otherSize},
        {1, 90, ""},
    };
    kit.ConfigureFeed("video:" + video);
    ASSERT_EQ(kit.Initialize(), AR_INIT_SUCCESS); // frame 1
    kit.StartCamera();
    kit.SetFrameFormat(AR_FRAME_FORMAT_RGB888, true);
    std::vector<unsigned char> pixels(640 * 480 * 3);
    for (const auto& update : updates)
    {
        for (int i = 0; i < update.updates; ++i)
        {
            testing::internal::CaptureStderr();
            UpdateNextFrame(kit, nullptr, 0);
            const std::string printed = testing::internal::GetCapturedStderr();
            EXPECT_EQ(printed, i + 1 == update.updates ? update.printed : "") << "before the frame shown in blue " << update.shownBlue;
        }
        int width = 0, height = 0;
        ASSERT_GT(kit.CameraImage(AR_FRAME_FORMAT_RGB888, pixels.data(), int(pixels.size()), width, height), 0);
        EXPECT_EQ(std::pair(width, height), std::pair(640, 480));
        EXPECT_NEAR(pixels[2], update.shownBlue, 2);
    }

    // A run is said as the kit stops too, and so is what the frame taken ahead (while the tracker
    // runs) skipped: here the run of frames 4 and 5, ended by frame 6 taken ahead, then frame 6's.
    kit.Deinitialize();
    ASSERT_EQ(kit.Initialize(), AR_INIT_SUCCESS);
    kit.StartCamera();
    kit.StartTracker();
    for (int update = 0; update < 4; ++update) // frames 2 to 5 shown, and 6 taken ahead
        UpdateNextFrame(kit, nullptr, 0);
    testing::internal::CaptureStderr();
    kit.Deinitialize();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              said + "frames 4-5 (1280x720) are" + otherSize + said + "frame 6 (16000x16000) is" + otherSize);

    // A run that would not end (a camera whose size changed for good) is said every 300 frames.
    const std::string longVideo = (folder / "long.avi").string();
    std::vector<std::vector<unsigned char>> longFrames = {JpegOf(640, 480, 10)};
    longFrames.insert(longFrames.end(), 650, JpegOf(32, 32, 20)); // frames 2 to 651
    longFrames.push_back(JpegOf(640, 480, 30));
    WriteBytes(longVideo, MotionJpegAvi(longFrames, 640, 480));
    kit.ConfigureFeed("video:" + longVideo);
    ASSERT_EQ(kit.Initialize(), AR_INIT_SUCCESS); // frame 1
    kit.StartCamera();
    testing::internal::CaptureStderr();
    for (int update = 0; update < 651; ++update) // frames 2 to 651 skipped, 652 shown
        UpdateNextFrame(kit, nullptr, 0);
    const std::string longSaid = "AR kit: camera feed: video '" + longVideo + "' ";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), longSaid + "frames 2-301 (32x32) are" + otherSize + longSaid +
                                                          "frames 302-601 (32x32) are" + otherSize + longSaid +
                                                          "frames 602-651 (32x32) are" + otherSize);
}

// A motion-JPEG video's frame is sized by its own header before it is decoded: a 16000 x 16000
// frame inside a 640 x 480 stream is skipped undecoded (decoded, it took a quarter of a gigabyte
// and more). Measured in a process of its own, whose peak is this run's alone.
TEST_F(KitFixture, AVideoFrameLargerThanItsStreamIsNotDecoded)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string video = (folder / "huge.avi").string();
            WriteBytes(video, MotionJpegAvi({JpegOf(640, 480, 10), JpegOf(640, 480, 20), BlankGreyJpeg(16000, 16000),
                                             BlankGreyJpeg(16000, 16000), JpegOf(640, 480, 50)},
                                            640, 480));
            kit.ConfigureFeed("video:" + video);
            const bool started = kit.Initialize() == AR_INIT_SUCCESS;
            kit.StartCamera();
            UpdateNextFrame(kit, nullptr, 0);
            const uint64_t before = PeakResidentBytes();
            for (int update = 0; update < 3; ++update)
                UpdateNextFrame(kit, nullptr, 0);
            const uint64_t grew = PeakResidentBytes() - before;
            std::fprintf(stderr, "started %d, the peak grew by %llu bytes, frame %d wide\n", int(started), (unsigned long long)grew,
                         kit.Camera().width);
            ::_exit(started && grew < (uint64_t(64) << 20) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(KitSurface, ARecreatedSurfaceIsReportedOnceAndDropsTheRenderer)
{
    KitSession kit;
    EXPECT_FALSE(kit.TakeSurfaceRecreated());
    kit.OnSurfaceRecreated();
    EXPECT_TRUE(kit.TakeSurfaceRecreated());
    EXPECT_FALSE(kit.TakeSurfaceRecreated());
    EXPECT_FALSE(kit.RendererReady());
    kit.SetSurfaceOrientation(3);
    EXPECT_EQ(kit.SurfaceOrientation(), 3);

    // The projection matches the camera: a point on the axis lands in the centre.
    kit.ConfigureFeed("scripted");
    kit.Initialize();
    cv::Mat frame(480, 640, CV_8UC1, cv::Scalar(0));
    kit.PushScriptedFrame(640, 480, 1, frame.data);
    kit.StartCamera();
    UpdateNextFrame(kit, nullptr, 0);
    float m[16];
    kit.ProjectionMatrix(0.05f, 10.0f, m);
    EXPECT_NEAR(m[5], 1.0 / std::tan(25.0 * 3.14159265358979 / 180.0), 1e-5);
    EXPECT_NEAR(m[0] * 640.0f / 480.0f, m[5], 1e-5);
    EXPECT_FLOAT_EQ(m[11], -1.0f);
}

// A dataset whose files are not there as files, or whose names are not UTF-8: the kit refuses it
// with its code and a reason that says what it found, in UTF-8 (the reason becomes a managed
// string, where ill-formed UTF-8 would leave it empty).
TEST_F(KitFixture, ADatasetRefusedIsSaidByPathAndNameInUtf8)
{
    const std::string data = DatasetDataPath(datasetPath);
    auto write = [](const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    };
    auto folderFor = [](const std::string& path) {
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
    };
    // A data file of no targets: "OARD", version 1, a count of 0.
    const std::string noTargets("OARD\x01\0\0\0\0\0\0\0", 12);
    const struct
    {
        const char* what;
        std::function<void()> make;
        int code;
        std::string reason;
    } cases[] = {
        {"a folder for the description", [&] { folderFor(datasetPath); }, AR_INIT_ERROR_DATASET_MISSING,
         "dataset: cannot read '" + datasetPath + "' (it is a folder)"},
        {"a folder for the data", [&] { folderFor(data); }, AR_INIT_ERROR_DATASET_MISSING,
         "dataset: cannot read '" + data + "' (it is a folder)"},
        {"a name that is not UTF-8",
         [&] {
             write(datasetPath, "<ArDataset version=\"1\"><Tracking><ImageTarget name=\"Post\xFF" "er\" size=\"1 1\"/></Tracking></ArDataset>");
             write(data, noTargets);
         },
         AR_INIT_ERROR_DATASET_INVALID, "dataset: target 'Post\\xFFer' has no data"},
        {"a name cut inside a character",
         [&] {
             write(datasetPath, "<ArDataset version=\"1\"><Tracking><ImageTarget name=\"Plak\xC3\" size=\"0 1\"/></Tracking></ArDataset>");
             write(data, noTargets);
         },
         AR_INIT_ERROR_DATASET_INVALID, "dataset description: target 'Plak\\xC3' needs a size of two positive numbers"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.what);
        std::filesystem::remove_all(datasetPath);
        std::filesystem::remove_all(data);
        write(datasetPath, "");
        write(data, "");
        row.make();
        KitSession session;
        session.ConfigureFeed("scripted");
        ASSERT_EQ(session.Initialize(), AR_INIT_SUCCESS);
        EXPECT_EQ(session.LoadDataset(datasetPath), row.code);
        EXPECT_EQ(session.LastError(), row.reason);
        EXPECT_EQ(session.TargetCount(), 0);
        session.Deinitialize();
    }
}
} // namespace
} // namespace ark
