#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <opencv2/core.hpp>

namespace ark
{
// What a dataset's description says of one image target: its name and its printed size (width
// and height in scene units).
struct TargetDescription
{
    std::string name;
    float width = 0;
    float height = 0;
};

// One image target ready for tracking: its description, the 8-bit grey target image and the
// features found in it (ORB key points with their 32-byte descriptors, one row each).
struct DatasetTarget
{
    TargetDescription description;
    cv::Mat image;
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
};

struct Dataset
{
    std::vector<DatasetTarget> targets;
};

// Limits every reader holds the files to; a file past them is refused, not trimmed.
inline constexpr size_t kMaxDatasetTargets = 64;
inline constexpr size_t kMaxTargetNameLength = 64;
inline constexpr int kMaxTargetImageSide = 4096;
inline constexpr size_t kMaxTargetKeypoints = 20000;
// Over all targets of a dataset: each frame is matched against all of them (two targets at their
// most track at a few frames a second on one core; sixty-four took 1.7 s a frame).
inline constexpr size_t kMaxDatasetKeypoints = 40000;
// Over all datasets a session holds: no more targets and key points than one dataset may have,
// since every active one is matched each frame; and a bound on the datasets themselves, which may
// be empty.
inline constexpr size_t kMaxSessionDatasets = 16;
inline constexpr size_t kMaxSessionTargets = kMaxDatasetTargets;
inline constexpr size_t kMaxSessionKeypoints = kMaxDatasetKeypoints;

// The description: an XML file of our own,
//   <ArDataset version="1"><Tracking><ImageTarget name="Poster" size="0.2 0.15"/></Tracking></ArDataset>
// Names are unique, non-empty and at most kMaxTargetNameLength bytes; sizes positive and finite.
bool ParseDatasetDescription(std::string_view xml, std::vector<TargetDescription>& targets, std::string& error);
// Steps the description's reader has taken over attributes since the program started (each name
// kept or compared): tests hold a parse to a count linear in the attributes an element has.
uint64_t GetDatasetDescriptionStepCount();
std::string WriteDatasetDescription(const std::vector<TargetDescription>& targets);

// The data file beside it ("<name>.dat"): "OARD", version 1, then per target its name, image and
// features, little-endian. The targets' descriptions are not in it: the reader leaves them empty
// but for the name, and LoadDataset joins both files by name.
bool ParseDatasetData(const uint8_t* data, size_t size, std::vector<DatasetTarget>& targets, std::string& error);
std::vector<uint8_t> WriteDatasetData(const std::vector<DatasetTarget>& targets);

// The data file's path for a description path: its ".xml" ending replaced by ".dat".
std::string DatasetDataPath(const std::string& descriptionPath);
// Reads both files; every described target needs its data, and nothing is kept on an error.
bool LoadDataset(const std::string& descriptionPath, Dataset& dataset, std::string& error);
bool SaveDataset(const std::string& descriptionPath, const Dataset& dataset, std::string& error);

// A target from its description and image (converted to grey), with its features found.
DatasetTarget MakeDatasetTarget(const TargetDescription& description, const cv::Mat& image);
} // namespace ark
