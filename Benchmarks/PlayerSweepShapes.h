#pragma once
// The sweep of "LoadAndQuitSweep/<shape>": every stored shape the sample-data program writes into
// the sample app with "-shape <name> <size>" (Samples/SampleApp/SampleAppShapes.h), at n and 2n,
// loaded, played for kSweepFrames and quit, against the intact app's same scene over as many
// frames. n is a size where the code the sweep was set up on took seconds at 2n, not minutes; the
// rows far inside the goal (RatioReporter.h) run once, those near it or past it three times.

inline constexpr int kSweepFrames = 20;

struct SweepShape
{
    const char* name; // as -shape takes it
    int size;         // n
    bool menu;        // below the menu's canvas, else below the AR scene's content
    int repetitions;
};

inline constexpr SweepShape kSweepShapes[] = {
    // Below the menu's canvas.
    {"rectmaskitems", 2000, true, 3},
    {"maskitems", 2000, true, 3},
    {"layoutitems", 4000, true, 3},
    {"imagechain", 2000, true, 3},
    {"maskchain", 1000, true, 3},
    {"rectmaskchain", 1000, true, 3},
    {"groupchain", 8000, true, 3},
    {"grouponlychain", 8000, true, 3},
    {"groupimagechain", 2000, true, 3},
    {"layoutchain", 1000, true, 3},
    {"fitterchain", 1000, true, 3},
    {"toggles", 2000, true, 3},
    {"overlays", 16000, true, 3},
    {"overlaysreverse", 16000, true, 3},
    {"longtext", 10000, true, 3},
    {"richtext", 5000, true, 3},
    {"richnest", 1000, true, 3},
    // Below the AR scene's content: a chain and siblings of every component class the writer
    // can hold (OrlenSampleData --shapes).
    {"chain:Transform", 1000, false, 1},
    {"siblings:Transform", 2000, false, 1},
    {"chain:Camera", 20, false, 1},
    {"siblings:Camera", 40, false, 1},
    {"chain:MeshRenderer", 1000, false, 1},
    {"siblings:MeshRenderer", 2000, false, 1},
    {"chain:MeshFilter", 1000, false, 1},
    {"siblings:MeshFilter", 2000, false, 1},
    {"chain:Skybox", 1000, false, 1},
    {"siblings:Skybox", 2000, false, 1},
    {"chain:MeshCollider", 1000, false, 1},
    {"siblings:MeshCollider", 2000, false, 1},
    {"chain:BoxCollider", 1000, false, 3},
    {"siblings:BoxCollider", 2000, false, 1},
    {"chain:AudioListener", 200, false, 1},
    {"siblings:AudioListener", 400, false, 1},
    {"chain:AudioSource", 1000, false, 1},
    {"siblings:AudioSource", 2000, false, 1},
    {"chain:GUILayer", 200, false, 1},
    {"siblings:GUILayer", 400, false, 1},
    {"chain:Animator", 1000, false, 1},
    {"siblings:Animator", 2000, false, 1},
    {"chain:Light", 200, false, 1},
    {"siblings:Light", 400, false, 1},
    {"chain:FlareLayer", 200, false, 1},
    {"siblings:FlareLayer", 400, false, 1},
    {"chain:SkinnedMeshRenderer", 1000, false, 1},
    {"siblings:SkinnedMeshRenderer", 2000, false, 1},
    {"chain:ParticleSystem", 500, false, 3},
    {"siblings:ParticleSystem", 1000, false, 1},
    {"chain:ParticleSystemRenderer", 1000, false, 1},
    {"siblings:ParticleSystemRenderer", 2000, false, 1},
    {"chain:SpriteRenderer", 1000, false, 1},
    {"siblings:SpriteRenderer", 2000, false, 1},
    {"chain:CanvasRenderer", 1000, false, 1},
    {"siblings:CanvasRenderer", 2000, false, 1},
    {"chain:Canvas", 1000, false, 1},
    {"siblings:Canvas", 2000, false, 1},
    {"chain:RectTransform", 1000, false, 1},
    {"siblings:RectTransform", 2000, false, 1},
    {"chain:CanvasGroup", 1000, false, 1},
    {"siblings:CanvasGroup", 2000, false, 1},
};
