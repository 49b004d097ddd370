#pragma once
// The rows of "Soak/<row>" (PlayerSoakBenchmark.cpp): each plays one repeated action N and 4N times
// in a player run of its own, and the table compares what the player holds at the end of each.
//
// A script row is a soak behaviour of Managed/Tests/Soak (a class deriving from SoakBehaviour whose
// Repetition makes and releases one thing) and a line here with the class's name: the sample-data
// program places the behaviour in the app ("-soak <name> <count>", or "-menusoak" where the row
// plays in the menu), the player runs until the behaviour has done its repetitions, settled and
// quit. N is a count where the N run takes seconds.
#include <string_view>

enum class SoakAction
{
    kScript,       // the soak behaviour named by the row
    kVisit,        // the app's own Start / Back visit, by touches, ending at the menu
    kLostAndFound, // the AR scene over a feed in which the poster leaves the view N times
};

struct SoakRow
{
    const char* name; // the row's name; for a script row its soak behaviour's class
    SoakAction action;
    int repetitions;  // N
    bool menu;        // a script row's behaviour plays in the menu, else in the AR scene
    // More player options (a visit's mode); "-window" runs the player under an X server of the
    // benchmark's own.
    const char* playerOptions;
    // A script row's other end: the soak behaviour a second player plays at the same count beside
    // the row's, both on a UDP port the benchmark picks (-soakport); only the row's player is
    // measured. The network rows: the server of a client, the client of a server.
    const char* peer = "";

    // Played in a window, under the benchmark's X server.
    bool InWindow() const { return std::string_view(playerOptions).find("-window") != std::string_view::npos; }
};

inline constexpr SoakRow kSoakRows[] = {
    // The app's own Start / Back visit, headless, in a window and through each device client.
    {"VisitHeadless", SoakAction::kVisit, 2, false, ""},
    {"VisitWindow", SoakAction::kVisit, 2, false, "-window -fixedstep"},
    {"VisitForwardClient", SoakAction::kVisit, 2, false, "-gfxclient forward"},
    {"VisitThreadedClient", SoakAction::kVisit, 2, false, "-gfxclient threaded"},
    {"PosterLostAndFound", SoakAction::kLostAndFound, 5, false, ""},
    // From scripts, each make-and-release pair of the engine.
    {"InstantiateFigure", SoakAction::kScript, 50, false, ""},
    // Objects a script makes and destroys, each drawn once; one row per kind.
    {"Textures", SoakAction::kScript, 100, true, ""},
    {"Meshes", SoakAction::kScript, 100, true, ""},
    {"Materials", SoakAction::kScript, 100, true, ""},
    {"RenderTextures", SoakAction::kScript, 100, true, ""},
    {"TemporaryRenderTextures", SoakAction::kScript, 100, true, ""},
    // Loads and their unloads: the soak's own scene and resource (the writer adds both).
    {"AdditiveScene", SoakAction::kScript, 50, true, ""},
    {"ResourcesLoad", SoakAction::kScript, 50, true, ""},
    {"Coroutines", SoakAction::kScript, 200, true, ""},
    // Sound, particles, UI and the AR session from scripts.
    {"AudioClips", SoakAction::kScript, 100, false, ""},
    {"AudioPlayedOut", SoakAction::kScript, 200, true, ""},
    {"ParticlesPlayed", SoakAction::kScript, 100, false, ""},
    {"TextCounter", SoakAction::kScript, 2000, true, ""},
    {"UIElements", SoakAction::kScript, 500, true, ""},
    {"ArCameraRestart", SoakAction::kScript, 20, false, ""},
    // A connection to and from a server in a second player on this machine, in real time.
    {"NetworkClient", SoakAction::kScript, 20, true, "-realtime", "NetworkServer"},
    {"NetworkServer", SoakAction::kScript, 20, true, "-realtime", "NetworkClient"},
};
