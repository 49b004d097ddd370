#pragma once
// The sweep of "LoadAndQuitSweep/<shape>": every stored shape the sample-data program writes into
// the sample app with "-shape <name> <size>" (Samples/SampleApp/SampleAppShapes.h), at n and 2n,
// loaded, played for kSweepFrames and quit, against the intact app's same scene over as many
// frames. n is a size where the code the sweep was set up on took seconds at 2n, not minutes; the
// rows far inside the goal (RatioReporter.h) run once, those near it or past it three times. A row
// whose cost is a frame's plays more frames, named in its figure, so that the cost weighs.

inline constexpr int kSweepFrames = 20;

struct SweepShape
{
    const char* name; // as -shape takes it
    int size;         // n
    bool menu;        // below the menu's canvas, else below the AR scene's content
    int repetitions;
    int frames = kSweepFrames;
};

inline constexpr SweepShape kSweepShapes[] = {
    // Below the menu's canvas.
    {"rectmaskitems", 2000, true, 3},
    {"maskitems", 2000, true, 3},
    {"scrollchain", 250, true, 3},
    {"layoutitems", 4000, true, 3},
    {"imagechain", 2000, true, 3},
    {"maskchain", 1000, true, 3},
    {"rectmaskchain", 1000, true, 3},
    {"groupchain", 4000, true, 3},
    {"grouponlychain", 8000, true, 3},
    {"groupimagechain", 2000, true, 3},
    {"layoutchain", 1000, true, 3},
    {"fitterchain", 1000, true, 3},
    {"fadedgroupchain", 2000, true, 3},
    {"groupselectablechain", 2000, true, 3},
    {"layoutrootchain", 1000, true, 3},
    {"pixelperfectchain", 4000, true, 3},
    {"toggles", 4000, true, 3},
    {"overlays", 32000, true, 3},
    {"overlaysreverse", 16000, true, 3},
    {"longtext", 100000, true, 1},
    {"richtext", 50000, true, 1},
    {"richnest", 10000, true, 1},
    // Below the AR scene's content: a chain and siblings of every component class the writer
    // can hold (OrlenSampleData --shapes).
    {"chain:Transform", 10000, false, 1},
    {"siblings:Transform", 20000, false, 1},
    {"chain:Camera", 200, false, 1},
    {"siblings:Camera", 400, false, 1},
    {"chain:MeshRenderer", 10000, false, 1},
    {"siblings:MeshRenderer", 20000, false, 1},
    {"chain:MeshFilter", 10000, false, 1},
    {"siblings:MeshFilter", 20000, false, 1},
    {"chain:Skybox", 10000, false, 1},
    {"siblings:Skybox", 20000, false, 1},
    {"chain:MeshCollider", 10000, false, 1},
    {"siblings:MeshCollider", 20000, false, 1},
    {"chain:BoxCollider", 1000, false, 3},
    {"siblings:BoxCollider", 1000, false, 3},
    {"chain:AudioListener", 2000, false, 3},
    {"siblings:AudioListener", 4000, false, 1},
    {"chain:AudioSource", 1000, false, 1},
    {"siblings:AudioSource", 2000, false, 1},
    // A GUILayer and a FlareLayer each need a camera of their own.
    {"chain:GUILayer", 200, false, 1},
    {"siblings:GUILayer", 400, false, 1},
    {"chain:Animator", 10000, false, 1},
    {"siblings:Animator", 20000, false, 1},
    {"chain:Light", 2000, false, 3},
    {"siblings:Light", 4000, false, 1},
    {"chain:FlareLayer", 200, false, 1},
    {"siblings:FlareLayer", 400, false, 1},
    {"chain:SkinnedMeshRenderer", 10000, false, 1},
    {"siblings:SkinnedMeshRenderer", 20000, false, 1},
    {"chain:ParticleSystem", 1000, false, 1},
    {"siblings:ParticleSystem", 2000, false, 1},
    {"chain:ParticleSystemRenderer", 10000, false, 1},
    {"siblings:ParticleSystemRenderer", 20000, false, 1},
    {"chain:SpriteRenderer", 10000, false, 1},
    {"siblings:SpriteRenderer", 20000, false, 1},
    {"chain:CanvasRenderer", 10000, false, 1},
    {"siblings:CanvasRenderer", 20000, false, 1},
    {"chain:Canvas", 10000, false, 1},
    {"siblings:Canvas", 20000, false, 1},
    {"chain:RectTransform", 10000, false, 1},
    {"siblings:RectTransform", 20000, false, 1},
    {"chain:CanvasGroup", 10000, false, 1},
    {"siblings:CanvasGroup", 20000, false, 1},
    // The world matrices of renderers on every level of a chain below moving content, made at load
    // and again every frame, and the lights' culling every frame.
    {"chain:MeshRenderer", 20000, false, 1, 30},
    {"chain:SkinnedMeshRenderer", 20000, false, 1, 30},
    {"chain:SpriteRenderer", 20000, false, 1, 30},
    {"chain:ParticleSystem", 20000, false, 1, 30},
    {"chain:Light", 4000, false, 1, 30},
};
