#pragma once
#include <string>
#include <vector>
#include "Platform/ARTracking/TargetPose.h"

// The sample app's printed targets and camera feed, made from code: the dataset of both targets,
// the feed video of the poster under a smooth path of poses with noise and blur, and the feed's
// ground truth.

// One feed frame's ground truth: whether the poster lies wholly in view, and its pose.
struct SampleFeedTruth
{
    bool inView = false;
    ark::TargetPose pose;
};

// The poses of SampleApp::kFeedFrames frames: in view for kFeedInViewFrames, then moved out of the
// frame for kFeedOutOfViewFrames, then back on the path. With losses, the lost-and-found feed of
// SampleApp::LostAndFoundFeedFrames(losses) frames instead: the poster leaves the frame that many
// times and comes back each time.
std::vector<SampleFeedTruth> MakeSampleFeedPath(int losses = 0);

// Writes SampleApp::kDataset (with its data file), kFeedFile and kFeedTruthFile into the data
// folder, the feed along MakeSampleFeedPath(losses); false after printing why.
bool WriteSampleAppFeed(const std::string& dataFolder, int losses = 0);
// The same files copied from another app's data folder that this writer wrote (the same bytes,
// without rendering the feed again); false after printing why.
bool CopySampleAppFeed(const std::string& fromDataFolder, const std::string& dataFolder);

// The ground truth file as written: a header line, then "frame,inView,r0..r8,t0,t1,t2" a frame.
bool ReadSampleFeedTruth(const std::string& path, std::vector<SampleFeedTruth>& truth);
