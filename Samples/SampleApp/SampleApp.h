#pragma once
// The sample AR app's data and its scripted run: the menu (build index 0, "mainData"), the AR scene
// (build index 1, "level0"), the printed targets, the camera feed with its ground truth, the sounds
// and the touches, on one time line of frames at a fixed 1/30 s.
namespace SampleApp
{
inline constexpr int kFramesPerSecond = 30;
// The headless main display's size in points (one pixel each), y down for touches.
inline constexpr float kScreenWidth = 1280.0f;
inline constexpr float kScreenHeight = 720.0f;

// The app's assemblies in the bundle's "Data/Managed", as the sample-data program is given them
// (-assembly) to write the app.
inline constexpr const char* kAppAssemblies[] = {"OrlenEngine.dll", "OrlenEngine.UI.dll", "ArKit.dll", "AppScripts.dll"};

// The printed targets of the dataset "Posters.xml": the feed shows the first one only.
inline constexpr const char* kDataset = "Posters.xml";
inline constexpr const char* kPosterName = "Poster";
inline constexpr const char* kLeafletName = "Leaflet";
inline constexpr float kPosterWidth = 0.2f;
inline constexpr float kPosterHeight = 0.15f;
inline constexpr float kLeafletWidth = 0.15f;
inline constexpr float kLeafletHeight = 0.2f;

// The feed: a video of the poster under known poses beside its ground truth, one feed frame a
// player frame from the AR scene's first frame on. In view for 22 s, out for 2 s, back for the rest.
inline constexpr const char* kFeedFile = "ArFeed.avi";
inline constexpr const char* kFeedTruthFile = "ArFeedTruth.csv";
inline constexpr int kFeedWidth = 640;
inline constexpr int kFeedHeight = 480;
inline constexpr double kFeedFieldOfView = 50.0;
inline constexpr int kFeedInViewFrames = 22 * kFramesPerSecond;
inline constexpr int kFeedOutOfViewFrames = 2 * kFramesPerSecond;
inline constexpr int kFeedFrames = 29 * kFramesPerSecond;
// The feed of a lost-and-found soak instead: the poster in view for kLossInViewFrames (found and
// tracked), then out of it for kLossAwayFrames (lost), as many times as asked, then in view for
// kLossInViewFrames more.
inline constexpr int kLossInViewFrames = 40;
inline constexpr int kLossAwayFrames = 20;
inline constexpr int LostAndFoundFeedFrames(int losses) { return losses * (kLossInViewFrames + kLossAwayFrames) + kLossInViewFrames; }

// The sounds, 16-bit mono PCM at 48 kHz in "sharedassets1.resource" (the menu's click in
// "sharedassets0.resource"): the looping music, the narration and the click.
inline constexpr int kSoundRate = 48000;
inline constexpr int kMusicFrequency = 440;
inline constexpr int kNarrationFrequency = 1000;
inline constexpr int kClickFrequency = 2000;
inline constexpr float kSoundAmplitude = 0.5f;
inline constexpr float kNarrationSeconds = 5.0f;
inline constexpr float kClickSeconds = 0.15f;

// The scripted run, in player frames (1 the first). The start button is tapped once the splash has
// faded; the AR scene's first frame follows the menu's fade-in and load; the drag turns the model
// while the poster is in view; the back button returns to the menu.
inline constexpr int kStartTapFrame = 45;
inline constexpr float kStartButtonX = 640.0f;
inline constexpr float kStartButtonY = 400.0f;
inline constexpr float kBackButtonX = 80.0f;
inline constexpr float kBackButtonY = 660.0f;
// Relative to the AR scene's first frame.
inline constexpr int kDragStartFrame = 14 * kFramesPerSecond;
inline constexpr int kDragFrames = 10;
inline constexpr float kDragStepPoints = 4.0f;
inline constexpr int kBackTapFrame = 27 * kFramesPerSecond;
// Seconds the menu gets after the back button: its fade-in and the load.
inline constexpr int kMenuAgainFrames = 2 * kFramesPerSecond;
} // namespace SampleApp
