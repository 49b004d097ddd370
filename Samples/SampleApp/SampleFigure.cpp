/*
 * Builds a jointed figure from one bone table: a skinned mesh with a box per bone, two clips
 * sampled from pose functions, and the controller that moves between them. The table's rows are
 * the shared state, and a bone's index means the same thing in the poses, the vertex influences
 * and the bind poses. Bone paths tie the parts together: the clips name their curves by them and
 * the mesh stores their hashes, so renaming or reparenting a bone changes both at once.
 */
#include "Samples/SampleApp/SampleFigure.h"
#include <cmath>
#include <functional>
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/SharedMeshData.h"
#include "Runtime/Shaders/Builtin/BuiltinMeshes.h"

namespace SampleFigure
{
namespace
{
// Every parent stands in an earlier row than its children, and the upward walks below end at the
// -1 of the hips. Left and right limbs mirror each other in x.
constexpr Bone kBones[kBoneCount] = {
    {"Hips", -1, {0.0f, -0.05f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.26f, 0.1f, 0.16f}},
    {"Spine", 0, {0.0f, 0.05f, 0.0f}, {0.0f, 0.08f, 0.0f}, {0.22f, 0.16f, 0.14f}},
    {"Chest", 1, {0.0f, 0.16f, 0.0f}, {0.0f, 0.07f, 0.0f}, {0.32f, 0.16f, 0.18f}},
    {"Head", 2, {0.0f, 0.15f, 0.0f}, {0.0f, 0.1f, 0.0f}, {0.2f, 0.2f, 0.2f}},
    {"ArmL", 2, {0.2f, 0.12f, 0.0f}, {0.0f, -0.1f, 0.0f}, {0.08f, 0.2f, 0.08f}},
    {"ForearmL", 4, {0.0f, -0.2f, 0.0f}, {0.0f, -0.09f, 0.0f}, {0.07f, 0.18f, 0.07f}},
    {"ArmR", 2, {-0.2f, 0.12f, 0.0f}, {0.0f, -0.1f, 0.0f}, {0.08f, 0.2f, 0.08f}},
    {"ForearmR", 6, {0.0f, -0.2f, 0.0f}, {0.0f, -0.09f, 0.0f}, {0.07f, 0.18f, 0.07f}},
    {"LegL", 0, {0.08f, -0.05f, 0.0f}, {0.0f, -0.1f, 0.0f}, {0.1f, 0.2f, 0.1f}},
    {"ShinL", 8, {0.0f, -0.2f, 0.0f}, {0.0f, -0.1f, 0.0f}, {0.09f, 0.2f, 0.09f}},
    {"LegR", 0, {-0.08f, -0.05f, 0.0f}, {0.0f, -0.1f, 0.0f}, {0.1f, 0.2f, 0.1f}},
    {"ShinR", 10, {0.0f, -0.2f, 0.0f}, {0.0f, -0.1f, 0.0f}, {0.09f, 0.2f, 0.09f}},
};

// In the order of the rows of kBones, since these values index both that table and
// Pose::rotations.
enum BoneIndex
{
    kHips, kSpine, kChest, kHead, kArmL, kForearmL, kArmR, kForearmR, kLegL, kShinL, kLegR, kShinR
};

constexpr float kDegrees = 3.14159265f / 180.0f;
// Keys every tenth of a second, linear in between.
constexpr float kKeyStep = 0.1f;

// The bone's position in the model's space in the bind pose, where no bone turns.
Vector3f ModelPosition(int index)
{
    // Sums the offsets up to the hips. For ForearmL that is -0.2 + 0.12 + 0.16 + 0.05 - 0.05 =
    // 0.08 in y, with x = 0.2 from the upper arm.
    Vector3f position(0.0f, 0.0f, 0.0f);
    for (int bone = index; bone >= 0; bone = kBones[bone].parent)
        position = position + kBones[bone].position;
    return position;
}

Quaternionf Turn(float x, float y, float z) { return EulerToQuaternion(Vector3f(x * kDegrees, y * kDegrees, z * kDegrees)); }

// The pose of a clip at a time: every bone's rotation and the hips' position.
struct Pose
{
    Quaternionf rotations[kBoneCount];
    Vector3f hips;
};

// Turns a pose function into a clip: one position curve for the hips and one rotation curve for
// each bone, all on the same key times.
GenericClipDescription Sampled(float length, bool loop, const std::function<Pose(float)>& poseAt)
{
    std::vector<float> times;
    // The small tolerance lets rounding keep the key at the end: a length of 1.6 gives keys 0 to
    // 16, and min holds the last one to the length itself. A length that is not a whole number of
    // steps would get no key at its end.
    for (int key = 0; key * kKeyStep < length + 1e-4f; ++key)
        times.push_back(std::min(length, key * kKeyStep));
    std::vector<Pose> poses;
    for (float time : times)
        poses.push_back(poseAt(time));
    GenericClipDescription clip;
    clip.length = length;
    clip.loop = loop;
    std::vector<Vector3f> hips;
    for (const Pose& pose : poses)
        hips.push_back(pose.hips);
    clip.curves.push_back(PositionKeys(BonePath(kHips).c_str(), times, hips));
    for (int bone = 0; bone < kBoneCount; ++bone)
    {
        // Poses are grouped by time but curves by bone, so this gathers one bone's rotation out of
        // every pose.
        std::vector<Quaternionf> rotations;
        for (const Pose& pose : poses)
            rotations.push_back(pose.rotations[bone]);
        clip.curves.push_back(RotationKeys(BonePath(bone).c_str(), times, rotations));
    }
    return clip;
}

// 0 before from, 1 after to, a smooth step between.
float Step(float from, float to, float x)
{
    // Needs from and to to differ, as it divides by their distance. Step(0, 0.25, 0.0625) has t =
    // 0.25 and gives 0.0625 * 2.5 = 0.156.
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The idle pose at phase s (radians over one loop), the wave's starting and ending pose at 0.
Pose IdlePose(float s)
{
    Pose pose;
    // The hips rise and sink twice per loop, around their bind position. Every sine here runs a
    // whole number of periods over the loop, so its last key meets its first.
    pose.hips = kBones[kHips].position + Vector3f(0.0f, 0.012f * std::sin(2.0f * s), 0.0f);
    // The hips and shins get no turn of their own below, yet their curves are written too and hold
    // this identity.
    for (Quaternionf& rotation : pose.rotations)
        rotation = Quaternionf::identity;
    pose.rotations[kSpine] = Turn(3.0f * std::sin(s), 0.0f, 0.0f);
    pose.rotations[kChest] = Turn(0.0f, 8.0f * std::sin(s), 0.0f);
    pose.rotations[kHead] = Turn(5.0f, 20.0f * std::sin(s + 0.5f), 0.0f);
    pose.rotations[kArmL] = Turn(0.0f, 0.0f, 10.0f + 8.0f * std::sin(s));
    pose.rotations[kArmR] = Turn(0.0f, 0.0f, -10.0f - 8.0f * std::sin(s));
    pose.rotations[kForearmL] = Turn(-15.0f - 10.0f * std::sin(s), 0.0f, 0.0f);
    pose.rotations[kForearmR] = Turn(-15.0f - 10.0f * std::sin(s), 0.0f, 0.0f);
    pose.rotations[kLegL] = Turn(4.0f * std::sin(s), 0.0f, 0.0f);
    pose.rotations[kLegR] = Turn(-4.0f * std::sin(s), 0.0f, 0.0f);
    return pose;
}
} // namespace

const Bone& BoneAt(int index) { return kBones[index]; }

// Puts each parent's name in front while climbing, so index 3 gives "Hips/Spine/Chest/Head".
std::string BonePath(int index)
{
    std::string path = kBones[index].name;
    for (int bone = kBones[index].parent; bone >= 0; bone = kBones[bone].parent)
        path = std::string(kBones[bone].name) + "/" + path;
    return path;
}

Mesh* MakeMesh()
{
    const BuiltinCubeGeometry cube = MakeBuiltinCubeGeometry();
    std::vector<Vector3f> positions, vertexNormals;
    std::vector<Vector2f> uvs;
    std::vector<uint32_t> triangles;
    std::vector<BoneInfluence> influences;
    std::vector<Matrix4x4f> bindPoses;
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->SetName("Figure");
    for (int bone = 0; bone < kBoneCount; ++bone)
    {
        // The built-in unit cube, sized and placed as the bone's box, every vertex on the bone.
        const Vector3f centre = ModelPosition(bone) + kBones[bone].boxCentre;
        const Vector3f& size = kBones[bone].boxSize;
        // The cube's triangles count from its own first vertex, so each box's indices are shifted
        // past the vertices of the boxes before it.
        const uint32_t first = static_cast<uint32_t>(positions.size());
        for (const Vector3f& corner : cube.positions)
            positions.push_back(centre + Vector3f(corner.x * size.x, corner.y * size.y, corner.z * size.z));
        vertexNormals.insert(vertexNormals.end(), cube.normals.begin(), cube.normals.end());
        uvs.insert(uvs.end(), cube.uvs.begin(), cube.uvs.end());
        for (uint32_t index : cube.triangles)
            triangles.push_back(first + index);
        BoneInfluence influence;
        influence.weight[0] = 1.0f;
        influence.boneIndex[0] = bone;
        // One influence per cube vertex, keeping this list as long as the positions.
        influences.insert(influences.end(), cube.positions.size(), influence);
        // From the model's space into the bone's, where nothing turns in the bind pose.
        Matrix4x4f bindPose;
        // ShinL sits at (0.08, -0.3, 0), so its matrix moves by (-0.08, 0.3, 0) and the sole at y
        // = -0.5 lands at -0.2 in the bone's space.
        bindPose.SetTranslate(ModelPosition(bone) * -1.0f);
        bindPoses.push_back(bindPose);
        // Appended in the same order as the bind poses, which is the order boneIndex refers to.
        mesh->GetBoneNameHashes().push_back(AnimatorStringToHash(BonePath(bone).c_str()));
    }
    mesh->SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
    mesh->SetNormals(vertexNormals.data(), static_cast<uint32_t>(vertexNormals.size()));
    mesh->SetUVs(0, uvs.data(), static_cast<uint32_t>(uvs.size()));
    mesh->SetTriangles(triangles.data(), static_cast<uint32_t>(triangles.size()), 0);
    mesh->SetBoneWeights(influences.data(), static_cast<uint32_t>(influences.size()));
    mesh->SetBindPoses(bindPoses.data(), static_cast<uint32_t>(bindPoses.size()));
    mesh->SetRootBoneNameHash(AnimatorStringToHash(BonePath(kHips).c_str()));
    // Comes after the vertices are set, since the bounds are computed from them.
    mesh->RecalculateBounds();
    return mesh;
}

GenericClipDescription IdleClip()
{
    // Time 0 to 2 seconds becomes phase 0 to 2π.
    return Sampled(kIdleLength, true, [](float time) { return IdlePose(2.0f * 3.14159265f * time / kIdleLength); });
}

GenericClipDescription WaveClip()
{
    return Sampled(kWaveLength, false, [](float time) {
        const float u = time / kWaveLength;
        // Up in the first quarter, three waves of the hand, down in the last quarter.
        const float raised = Step(0.0f, 0.25f, u) * (1.0f - Step(0.75f, 1.0f, u));
        // Bones not overwritten below stay still in the idle's phase 0 pose. With raised at 0 the
        // right arm and forearm have that pose's turns as well, -10 and -15 degrees.
        Pose pose = IdlePose(0.0f);
        pose.rotations[kArmR] = Turn(0.0f, 0.0f, -10.0f - 140.0f * raised);
        // At u = 0.25 the arm is fully up at -150 degrees and the sine is -1, so the hand is at
        // -30. Scaling by raised fades the swing in and out with the arm.
        pose.rotations[kForearmR] = Turn(-15.0f * (1.0f - raised), 0.0f, 30.0f * raised * std::sin(2.0f * 3.14159265f * 3.0f * u));
        pose.rotations[kHead] = Turn(5.0f, 0.0f, 10.0f * raised);
        return pose;
    });
}

ControllerSpec Controller()
{
    ControllerSpec spec;
    spec.triggers = {kWaveTrigger};
    // The second value is the clip's number, so the clips must be supplied with Idle first and
    // Wave second.
    spec.states = {{kIdleState, 0, true, 1.0f}, {kWaveState, 1, false, 1.0f}};
    // The leading numbers index spec.states. Idle leaves by itself after 3 loops of 2 seconds, so
    // after 6 seconds, and Wave leaves at 0.9 of its 1.6 seconds, at 1.44.
    spec.transitions = {{0, 1, kIdleLoopsBeforeWave, "", 0.2f}, {1, 0, 0.9f, "", 0.1f}, {-1, 1, -1.0f, kWaveTrigger, 0.2f}};
    return spec;
}
} // namespace SampleFigure
