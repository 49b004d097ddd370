// The dataset's data file and the two files read and written together.
#include "Platform/ARTracking/Dataset.h"
#include "Platform/ARTracking/Features.h"
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <opencv2/imgproc.hpp>
#include "Platform/Shell/RegularFile.h"

namespace ark
{
namespace
{
// Written and compared as exactly four bytes; there is no terminating zero.
constexpr char kMagic[4] = {'O', 'A', 'R', 'D'};
constexpr uint32_t kVersion = 1;

// Emits numbers lowest byte first by shifting, whatever the host's byte order: U32(258) appends 2,
// 1, 0, 0.
class ByteWriter
{
public:
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_Bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void F32(float v)
    {
        // The float's bits travel as an integer, so they get the byte order of U32 and come back
        // exactly.
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Bytes(const void* data, size_t size)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), p, p + size);
    }
    // Moves the buffer out, so it is meant as the last call on a writer.
    std::vector<uint8_t> Take() { return std::move(m_Bytes); }

private:
    std::vector<uint8_t> m_Bytes;
};

// Reads forward over memory it does not own, which must outlive the reader. m_Pos stays at or
// below m_Size, so the subtraction for the remaining size cannot wrap; a read that does not fit
// returns false and leaves the position alone.
class ByteReader
{
public:
    ByteReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool U32(uint32_t& v)
    {
        if (m_Size - m_Pos < 4)
            return false;
        v = uint32_t(m_Data[m_Pos]) | uint32_t(m_Data[m_Pos + 1]) << 8 | uint32_t(m_Data[m_Pos + 2]) << 16 | uint32_t(m_Data[m_Pos + 3]) << 24;
        m_Pos += 4;
        return true;
    }
    bool F32(float& v)
    {
        uint32_t bits;
        if (!U32(bits))
            return false;
        std::memcpy(&v, &bits, 4);
        // False also for NaN and infinity, though their four bytes are already consumed.
        return std::isfinite(v);
    }
    bool Bytes(void* out, size_t size)
    {
        if (m_Size - m_Pos < size)
            return false;
        std::memcpy(out, m_Data + m_Pos, size);
        m_Pos += size;
        return true;
    }
    bool AtEnd() const { return m_Pos == m_Size; }
    size_t Remaining() const { return m_Size - m_Pos; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Pos = 0;
};

// Reads in the writer's order: name, width, height, pixels, key points, descriptors. On failure
// the target may be half filled, so the caller must drop it.
bool ReadTarget(ByteReader& in, DatasetTarget& target, std::string& error)
{
    uint32_t nameLength = 0;
    if (!in.U32(nameLength) || nameLength == 0 || nameLength > kMaxTargetNameLength)
        return error = "a target name of 1 to 64 bytes expected", false;
    // The length is bounded by now, so a corrupt one cannot ask for a huge string.
    target.description.name.resize(nameLength);
    if (!in.Bytes(target.description.name.data(), nameLength))
        return error = "the file ends inside a target name", false;
    uint32_t width = 0, height = 0;
    if (!in.U32(width) || !in.U32(height) || width == 0 || height == 0 || width > uint32_t(kMaxTargetImageSide) ||
        height > uint32_t(kMaxTargetImageSide))
        return error = "target '" + target.description.name + "': an image of 1 to 4096 pixels a side expected", false;
    // Sizes are checked against what the file holds before anything is allocated for them.
    if (in.Remaining() < size_t(width) * height)
        return error = "target '" + target.description.name + "': the file ends inside the image", false;
    // OpenCV takes rows before columns, while the file stores the width first. A freshly created
    // matrix has no gaps between rows, so one copy fills it.
    target.image.create(int(height), int(width), CV_8UC1);
    if (!in.Bytes(target.image.data, size_t(width) * height))
        return error = "target '" + target.description.name + "': the file ends inside the image", false;
    uint32_t count = 0;
    if (!in.U32(count) || count > kMaxTargetKeypoints)
        return error = "target '" + target.description.name + "': at most 20000 key points", false;
    // Five floats and the octave make 6 * 4 = 24 bytes. With its 32-byte descriptor a key point
    // takes 56, so 100 of them need 5600 bytes left in the file.
    constexpr size_t kKeypointBytes = 24;
    if (in.Remaining() < size_t(count) * (kKeypointBytes + kDescriptorBytes))
        return error = "target '" + target.description.name + "': the file ends inside the key points", false;
    target.keypoints.resize(count);
    for (cv::KeyPoint& point : target.keypoints)
    {
        // Read unsigned, so a negative octave shows up as a huge number and fails the upper bound
        // below.
        uint32_t octave = 0;
        if (!in.F32(point.pt.x) || !in.F32(point.pt.y) || !in.F32(point.size) || !in.F32(point.angle) ||
            !in.F32(point.response) || !in.U32(octave))
            return error = "target '" + target.description.name + "': a key point is cut short or not finite", false;
        // Key points lie on the image; the tracker maps them to the target's plane by them.
        if (point.pt.x < 0 || point.pt.y < 0 || point.pt.x > float(width) || point.pt.y > float(height) || octave > 31)
            return error = "target '" + target.description.name + "': a key point lies outside its image", false;
        point.octave = int(octave);
    }
    // With no key points the file holds no descriptor bytes, and the matrix is left empty.
    if (count)
    {
        target.descriptors.create(int(count), kDescriptorBytes, CV_8UC1);
        if (!in.Bytes(target.descriptors.data, size_t(count) * kDescriptorBytes))
            return error = "target '" + target.description.name + "': the file ends inside the descriptors", false;
    }
    else
        target.descriptors.release();
    return true;
}

// Empty when read; else why not, after the path as the kit's reports say it.
std::string ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    // An absent file yields just the quoted path; a refused one adds the reason in brackets.
    std::string why;
    switch (plat::ReadRegularFile(path, bytes, why))
    {
        case plat::FileOpening::kOpened: return {};
        case plat::FileOpening::kAbsent: return "'" + path + "'";
        case plat::FileOpening::kRefused: break;
    }
    return "'" + path + "' (" + why + ")";
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    return bool(out);
}
} // namespace

bool ParseDatasetData(const uint8_t* data, size_t size, std::vector<DatasetTarget>& targets, std::string& error)
{
    // Cleared up front and filled only at the end, so a failure leaves the caller an empty list.
    targets.clear();
    // A null pointer counts as an empty buffer and fails at the magic check.
    ByteReader in(data, data ? size : 0);
    char magic[4];
    uint32_t version = 0, count = 0;
    if (!in.Bytes(magic, 4) || std::memcmp(magic, kMagic, 4) != 0)
        return error = "dataset data: not a dataset data file", false;
    if (!in.U32(version) || version != kVersion)
        return error = "dataset data: version 1 expected", false;
    if (!in.U32(count) || count > kMaxDatasetTargets)
        return error = "dataset data: at most 64 targets", false;
    std::vector<DatasetTarget> read(count);
    // Summed across targets: two with 20000 key points each just reach the limit and pass, and one
    // key point more is refused.
    size_t keypoints = 0;
    for (DatasetTarget& target : read)
    {
        if (!ReadTarget(in, target, error))
        {
            error = "dataset data: " + error;
            return false;
        }
        // Every frame is matched against every key point of the dataset.
        if ((keypoints += target.keypoints.size()) > kMaxDatasetKeypoints)
            return error = "dataset data: at most 40000 key points over all targets", false;
    }
    // The targets must use up the buffer, so a file whose count is too low for its contents is
    // refused.
    if (!in.AtEnd())
        return error = "dataset data: bytes after the last target", false;
    targets = std::move(read);
    return true;
}

// Field order and widths must match ReadTarget; changing them under the same kVersion would make
// existing files misread.
std::vector<uint8_t> WriteDatasetData(const std::vector<DatasetTarget>& targets)
{
    ByteWriter out;
    out.Bytes(kMagic, 4);
    out.U32(kVersion);
    out.U32(uint32_t(targets.size()));
    for (const DatasetTarget& target : targets)
    {
        out.U32(uint32_t(target.description.name.size()));
        out.Bytes(target.description.name.data(), target.description.name.size());
        // A view into a larger image has gaps between its rows; cloning packs them so that the
        // pixels form one run.
        cv::Mat image = target.image.isContinuous() ? target.image : target.image.clone();
        out.U32(uint32_t(image.cols));
        out.U32(uint32_t(image.rows));
        // total() counts elements, which equals bytes only for one-channel 8-bit images.
        out.Bytes(image.data, image.total());
        out.U32(uint32_t(target.keypoints.size()));
        for (const cv::KeyPoint& point : target.keypoints)
        {
            out.F32(point.pt.x);
            out.F32(point.pt.y);
            out.F32(point.size);
            out.F32(point.angle);
            out.F32(point.response);
            out.U32(uint32_t(point.octave));
        }
        if (!target.keypoints.empty())
        {
            // Packed like the image. There must be one row per key point, since the reader derives
            // the size of this block from the key point count.
            cv::Mat descriptors = target.descriptors.isContinuous() ? target.descriptors : target.descriptors.clone();
            out.Bytes(descriptors.data, descriptors.total());
        }
    }
    return out.Take();
}

// The ending is matched case-sensitively: "a/Poster.xml" gives "a/Poster.dat", while
// "a/Poster.XML" gives "a/Poster.XML.dat".
std::string DatasetDataPath(const std::string& descriptionPath)
{
    constexpr std::string_view kXml = ".xml";
    // The size test comes first, since the subtraction would wrap for a path shorter than four
    // characters.
    if (descriptionPath.size() >= kXml.size() && descriptionPath.compare(descriptionPath.size() - kXml.size(), kXml.size(), kXml) == 0)
        return descriptionPath.substr(0, descriptionPath.size() - kXml.size()) + ".dat";
    return descriptionPath + ".dat";
}

// The result follows the description's order, and data for a target the description does not
// mention is ignored.
bool LoadDataset(const std::string& descriptionPath, Dataset& dataset, std::string& error)
{
    dataset.targets.clear();
    std::vector<uint8_t> xml, data;
    if (std::string unread = ReadWholeFile(descriptionPath, xml); !unread.empty())
        return error = "dataset: cannot read " + unread, false;
    std::string dataPath = DatasetDataPath(descriptionPath);
    if (std::string unread = ReadWholeFile(dataPath, data); !unread.empty())
        return error = "dataset: cannot read " + unread, false;
    std::vector<TargetDescription> descriptions;
    if (!ParseDatasetDescription(std::string_view(reinterpret_cast<const char*>(xml.data()), xml.size()), descriptions, error))
        return false;
    std::vector<DatasetTarget> targets;
    if (!ParseDatasetData(data.data(), data.size(), targets, error))
        return false;
    // Holds pointers into targets, which must not grow or be reordered while the map is in use. If
    // the data repeats a name, the last entry wins.
    std::map<std::string, DatasetTarget*> byName;
    for (DatasetTarget& target : targets)
        byName[target.description.name] = &target;
    Dataset loaded;
    for (const TargetDescription& description : descriptions)
    {
        auto found = byName.find(description.name);
        if (found == byName.end())
            return error = "dataset: target '" + description.name + "' has no data", false;
        // Described names are unique, so no entry is moved from twice.
        DatasetTarget target = std::move(*found->second);
        // Brings in the printed size, which the data file does not carry.
        target.description = description;
        loaded.targets.push_back(std::move(target));
    }
    dataset = std::move(loaded);
    return true;
}

bool SaveDataset(const std::string& descriptionPath, const Dataset& dataset, std::string& error)
{
    std::vector<TargetDescription> descriptions;
    for (const DatasetTarget& target : dataset.targets)
        descriptions.push_back(target.description);
    // Both contents are built in memory before either file is opened.
    std::string xml = WriteDatasetDescription(descriptions);
    std::vector<uint8_t> data = WriteDatasetData(dataset.targets);
    if (!WriteWholeFile(descriptionPath, xml.data(), xml.size()))
        return error = "dataset: cannot write '" + descriptionPath + "'", false;
    std::string dataPath = DatasetDataPath(descriptionPath);
    if (!WriteWholeFile(dataPath, data.data(), data.size()))
        return error = "dataset: cannot write '" + dataPath + "'", false;
    return true;
}

DatasetTarget MakeDatasetTarget(const TargetDescription& description, const cv::Mat& image)
{
    DatasetTarget target;
    target.description = description;
    // Colour input is taken in OpenCV's blue-green-red order. Other input is cloned, so the target
    // does not share pixels with the caller's matrix.
    if (image.channels() == 3)
        cv::cvtColor(image, target.image, cv::COLOR_BGR2GRAY);
    else if (image.channels() == 4)
        cv::cvtColor(image, target.image, cv::COLOR_BGRA2GRAY);
    else
        target.image = image.clone();
    // Detection runs on the stored grey image, so the key point coordinates are pixels of the very
    // image saved with them.
    FeatureSet features = FeatureDetector(kTargetFeatureCount).Detect(target.image);
    target.keypoints = std::move(features.keypoints);
    target.descriptors = std::move(features.descriptors);
    return target;
}
} // namespace ark
