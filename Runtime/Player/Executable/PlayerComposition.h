#pragma once
#include <cstdint>
#include <span>

// The player is put together here: one list, bottom layer first, of every interface a lower
// library declares for a higher one to fill (a "seam"), with the library that fills it. Both
// start paths (the app shell's engine and -batchmode) compose through it, stage by stage, and
// take it apart in reverse; the start-up check (the player's "-seams" report and its test) reads
// the same list.
//
// Adding a seam: define it in the lower library with ORLEN_DEFINE_INTERFACE_SLOT or
// ORLEN_DEFINE_HOOK_SLOT (InterfaceSlot.h; ORLEN_DEFINE_TEST_HOOK for a replacement point only tests
// fill, which gets no row), add one row to the list in PlayerComposition.cpp at its layer, naming
// the library that provides it, and name it in its subsystem README's "Seams it declares". A
// player-loop hook row lists the slots it fills. The census test, tools/check_seams.py and
// tools/check_docs.py fault a seam without its row, one written by hand, or one without its README
// line. A seam whose subsystem is not built yet gets a row that names that subsystem and no
// install; the work that builds it fills the row in.

// When a seam can be filled: with the runtime (the main thread known, before the engine starts),
// once the managed runtime runs, once the shell's displays exist (before the device, whose context
// set-up goes through them), or once the graphics device exists.
enum class PlayerSeamStage
{
    kRuntime,
    kScripting,
    kDisplays,
    kGraphics,
};

// Which start path composes: the app shell's, or -batchmode (no shell, no graphics device).
enum PlayerStartPath : unsigned
{
    kPlayerStartShell = 1u << 0,
    kPlayerStartBatchMode = 1u << 1,
    kPlayerStartBoth = kPlayerStartShell | kPlayerStartBatchMode,
};

// What a stage's installs need of the start path.
struct PlayerCompositionContext
{
    PlayerStartPath path = kPlayerStartShell;
};

// One seam of the player.
struct PlayerSeam
{
    const char* name;     // the interface or hook as its header names it, or the registry entries' name
    // The seam-census entry the row fills (SeamCensus.h): the name itself for a slot or hook, the
    // registry for registry entries. Platform stand-ins' seams ("plat::…") lie outside the census.
    const char* seam;
    const char* provider; // the library that fills it; for a subsystem not built yet, that subsystem
    PlayerSeamStage stage;
    unsigned paths;       // the start paths that fill it (PlayerStartPath bits); 0 for none yet
    bool (*isSet)();
    // Null when the composition does not install it: the provider is not built yet, or (see the
    // note) the provider's own start still installs it.
    void (*install)(const PlayerCompositionContext& context);
    void (*uninstall)();
    // Why a path leaves the seam out, which subsystem it waits for, or who installs it instead.
    const char* note;
    // The player-loop hook slots the row fills, one bit per PlayerLoopHookSlot; 0 for other seams.
    uint64_t loopHooks;
};

// Every seam, bottom layer first.
std::span<const PlayerSeam> GetPlayerSeams();

// A feature the start-up check looks for that is no seam of its own: what it needs of several
// seams, or of a library's own start-up.
struct PlayerStartupCheck
{
    const char* name;
    const char* provider; // the library whose feature it is; for a subsystem not built yet, that subsystem
    unsigned paths;       // the start paths that have it (PlayerStartPath bits); 0 for none yet
    bool (*isSet)();
    const char* note;     // what provides it, or which subsystem it waits for
};
std::span<const PlayerStartupCheck> GetPlayerStartupChecks();

// Fills the stage's seams of the context's path in list order (main thread); a stage composed
// twice is filled once.
void ComposePlayer(PlayerSeamStage stage, const PlayerCompositionContext& context);
// Clears the stage's seams in reverse order; nothing for a stage not composed.
void DecomposePlayer(PlayerSeamStage stage);
bool IsPlayerStageComposed(PlayerSeamStage stage);

// Whether the seam should be set once its stage is composed on the path: false for seams waiting
// for a subsystem and for seams the path leaves out.
bool IsPlayerSeamExpectedSet(const PlayerSeam& seam, PlayerStartPath path);

// The start-up check on the console: one line per seam, "seam <name> <provider> set|unset", one
// per feature check, "check <name> <provider> set|unset", then the seam census, one line per
// entry, "census <name> <library> <kind>: <rows>", then one line per player-loop hook slot,
// "loop hook <slot> set|unset: <rows>".
void ReportPlayerSeams();
