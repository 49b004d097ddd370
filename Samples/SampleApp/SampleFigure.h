#pragma once
// The AR app's model: a small jointed figure of twelve bones, each carrying a box of a skinned
// mesh, with an idle loop and a wave its controller moves between by itself (exit time) and on the
// "Wave" trigger. Sizes are in the model's units: its feet stand at y = -0.5, as the cube's bottom
// did, and its head reaches y = 0.5, as the cube's top did.
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Tools/AnimationContent/AnimationContent.h"

class Mesh;
class Transform;

namespace SampleFigure
{
struct Bone
{
    const char* name;
    int parent;            // an earlier bone; -1 for the hips, below the model itself
    Vector3f position;     // in the parent bone's space, in the bind pose
    Vector3f boxCentre;    // the box the bone carries, in its own space
    Vector3f boxSize;
};

inline constexpr int kBoneCount = 12;
const Bone& BoneAt(int index);
// The bone's transform path below the model ("Hips/Spine/Chest").
std::string BonePath(int index);

inline constexpr const char* kIdleState = "Idle";
inline constexpr const char* kWaveState = "Wave";
inline constexpr const char* kWaveTrigger = "Wave";
inline constexpr float kIdleLength = 2.0f;
inline constexpr float kWaveLength = 1.6f;
// Idle plays this many loops before the wave starts by itself.
inline constexpr float kIdleLoopsBeforeWave = 3.0f;

// The boxes as one mesh, every vertex on its box's bone, the bind poses those of the bones above.
Mesh* MakeMesh();
// The clips, by the bones' paths.
GenericClipDescription IdleClip();
GenericClipDescription WaveClip();
// Idle (clip 0, looping) to Wave (clip 1) after its loops or on the trigger, back when Wave ends.
ControllerSpec Controller();
} // namespace SampleFigure
