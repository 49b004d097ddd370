/*
 * Checks skeleton poses: creation, copies between poses of different sizes, node lookups and maps,
 * and the conversion between local and global transforms. The conversion tests fill the local pose
 * of a small branching skeleton, convert it, and compare the result with points carried through
 * the parents one at a time or with a full pass over all nodes. Chain functions take a node and a
 * stop node and are checked both for what they write and for what they leave alone. Poses come
 * from KinetraTestAllocator, so each must be destroyed before its allocator goes out of scope.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestAllocator.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestMath.h"
#include "Runtime/Animation/Kinetra/Tests/SkeletonBuilder.h"
#include "Runtime/Testing/Foundation/SmallStackThread.h"

using namespace kinetra;

namespace
{
// A point carried through a transform with a uniform scale: t + q (s p).
float4 Apply(const xform& x, const float4& p) { return x.t + QuatRotate(x.q, x.s * p); }

// Takes a single scale factor because Apply's step-by-step chain equals one composed translation,
// rotation and scale only when scales are uniform. An uneven scale above a rotation would bring in
// shear, which those three parts can't hold.
xform Transform(float4 t, float4 q, float s)
{
    xform x;
    x.t = t;
    x.q = q;
    x.s = float4(s, s, s, 1.0f);
    return x;
}

// Root 0; 1 and 4 under it; 2 under 1; 3 under 2.
SkeletonBuilder& Arm()
{
    // Built on first use and shared by the tests that call it. The reference is not const, so a
    // test that changed the skeleton would change it for the others.
    static SkeletonBuilder arm({-1, 0, 1, 2, 0});
    return arm;
}

void FillArmPose(SkeletonPose& local)
{
    // Each node turns about a different axis from its parent and has a different scale, so
    // composing in the wrong order gives a visibly different result.
    local[0] = Transform(float4(1, 0, 0, 0), AxisAngle(0, 0, 1, 0.3f), 2.0f);
    local[1] = Transform(float4(0, 1, 0, 0), AxisAngle(1, 0, 0, 0.7f), 0.5f);
    local[2] = Transform(float4(0, 0, 2, 0), AxisAngle(0, 1, 0, -0.4f), 1.5f);
    local[3] = Transform(float4(1, 1, 0, 0), AxisAngle(0, 0, 1, 1.1f), 1.0f);
    local[4] = Transform(float4(0, -1, 0, 0), AxisAngle(0, 1, 0, 0.2f), 3.0f);
}

void ExpectSameTransform(const xform& a, const xform& b, float tolerance = 1e-4f)
{
    ExpectNear4(a.t, b.t, tolerance);
    ExpectSameRotation(a.q, b.q, tolerance);
    ExpectNear4(a.s, b.s, tolerance);
}
} // namespace

TEST(SkeletonPose, CreationIdentityAndPrefixCopies)
{
    KinetraTestAllocator allocator;
    SkeletonBuilder ten({-1, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    SkeletonBuilder six({-1, 0, 1, 2, 3, 4});
    SkeletonBuilder none({});
    SkeletonPose* large = CreateSkeletonPose(ten, allocator);
    SkeletonPose* small = CreateSkeletonPose(six, allocator);
    SkeletonPose* empty = CreateSkeletonPose(none, allocator);
    ASSERT_EQ(large->count, 10u);
    EXPECT_EQ(allocator.AlignmentOf(large->transforms.Get()), 16u);
    // A skeleton without nodes still gets a pose object, but no transform array.
    EXPECT_TRUE(empty->transforms.IsNull());
    EXPECT_EQ(large->transforms[9].q, float4(0, 0, 0, 1));
    EXPECT_EQ(large->transforms[9].s, float4(1, 1, 1, 1));

    for (int32_t i = 0; i < 10; ++i)
        (*large)[i].t = float4(float(i), 0, 0, 0);
    // Copies as many nodes as the smaller pose has, here 6, whichever side is the smaller.
    CopySkeletonPose(*large, *small);
    EXPECT_EQ((*small)[5].t.x, 5.0f);
    for (int32_t i = 0; i < 6; ++i)
        (*small)[i].t.y = 7.0f;
    CopySkeletonPose(*small, *large);
    EXPECT_EQ((*large)[5].t.y, 7.0f);
    EXPECT_EQ((*large)[6].t, float4(6, 0, 0, 0)) << "the nodes past the smaller pose are left";

    const int32_t into[] = {9, 0};
    // The table gives the target of each source node: node 0 of the small pose goes to node 9 of
    // the large one, and node 1 to node 0.
    ScatterSkeletonPose(*small, *large, 2, into);
    EXPECT_EQ((*large)[9].t, float4(0, 7, 0, 0));
    EXPECT_EQ((*large)[0].t, float4(1, 7, 0, 0));

    DestroySkeletonPose(empty, allocator);
    DestroySkeletonPose(small, allocator);
    DestroySkeletonPose(large, allocator);
    // Destroying a null pose is allowed.
    DestroySkeletonPose(nullptr, allocator);
}

TEST(Skeleton, LookupsAndNodeMaps)
{
    SkeletonBuilder a({-1, 0, 0, 1});
    a.ID(0, 5).ID(1, 6).ID(2, 6).ID(3, 8);
    EXPECT_EQ(Skeleton::FindNodeByID(a, 6), 1) << "the lower of two nodes sharing an ID";
    EXPECT_EQ(Skeleton::FindNodeByID(a, 7), -1);

    SkeletonBuilder b({-1, 0, 1});
    b.ID(0, 8).ID(1, 5).ID(2, 9);
    int32_t map[4];
    // Entry i is the node of b that has the ID of a's node i, or -1. ID 5 is b's node 1, ID 6 is
    // absent from b and ID 8 is b's node 0.
    BuildSkeletonNodeMap(map, a, b);
    EXPECT_EQ(std::vector<int32_t>(map, map + 4), (std::vector<int32_t>{1, -1, -1, 0}));

    const int32_t twice[] = {2, -1, 2, 0};
    int32_t inverse[4];
    // Sources 0 and 2 both map to node 2, so entry 2 is first 0 and ends as 2. Source 3 maps to
    // node 0, and nodes 1 and 3, which no source names, get -1.
    InvertNodeMap(inverse, twice, 4, 4);
    EXPECT_EQ(std::vector<int32_t>(inverse, inverse + 4), (std::vector<int32_t>{3, -1, 2, -1})) << "the later source wins";
}

TEST(SkeletonPose, LocalToGlobalCarriesPointsThroughTheParents)
{
    KinetraTestAllocator allocator;
    SkeletonPose* local = CreateSkeletonPose(Arm(), allocator);
    SkeletonPose* global = CreateSkeletonPose(Arm(), allocator);
    FillArmPose(*local);
    SkeletonPoseLocalToGlobal(Arm(), *local, *global);

    const float4 p(0.3f, -0.2f, 0.9f, 0.0f);
    // Node 3's global carries a point as its local, then node 2's, 1's and the root's do.
    const float4 byChain = Apply((*local)[0], Apply((*local)[1], Apply((*local)[2], Apply((*local)[3], p))));
    ExpectNear4(Apply((*global)[3], p), byChain, 1e-4f);
    ExpectNear4(Apply((*global)[4], p), Apply((*local)[0], Apply((*local)[4], p)), 1e-4f);
    EXPECT_EQ((*global)[0].t, (*local)[0].t);

    // Back again, node by node: the locals come out as they went in.
    SkeletonPose* back = CreateSkeletonPose(Arm(), allocator);
    // This call covers nodes 3, 2, 1 and 0, and the next covers 4 alone, so together they fill all
    // five.
    SkeletonPoseGlobalToLocalChain(Arm(), *global, *back, 3, 0);
    SkeletonPoseGlobalToLocalChain(Arm(), *global, *back, 4, 4);
    for (int32_t i = 0; i < 5; ++i)
        ExpectSameTransform((*back)[i], (*local)[i]);

    DestroySkeletonPose(back, allocator);
    DestroySkeletonPose(global, allocator);
    DestroySkeletonPose(local, allocator);
}

TEST(SkeletonPose, ChainsRecomputeOnlyTheirNodes)
{
    KinetraTestAllocator allocator;
    SkeletonPose* local = CreateSkeletonPose(Arm(), allocator);
    SkeletonPose* whole = CreateSkeletonPose(Arm(), allocator);
    SkeletonPose* global = CreateSkeletonPose(Arm(), allocator);
    FillArmPose(*local);
    SkeletonPoseLocalToGlobal(Arm(), *local, *whole);

    // From node 1 down to 3, node 0's global current: nodes 1-3 match the whole pass, 4 is untouched.
    (*global)[0] = (*whole)[0];
    // A marker position that the real pose does not produce, so a node that was written by mistake
    // stands out.
    const xform untouched = Transform(float4(9, 9, 9, 0), float4(0, 0, 0, 1), 1.0f);
    (*global)[4] = untouched;
    SkeletonPoseLocalToGlobalChain(Arm(), *local, *global, 3, 1);
    for (int32_t i = 1; i <= 3; ++i)
        ExpectSameTransform((*global)[i], (*whole)[i]);
    EXPECT_EQ((*global)[4].t, untouched.t);

    // node == stopNode: one transform, from its parent's current global, whatever that holds.
    (*global)[1] = untouched;
    (*global)[2] = untouched;
    (*global)[3] = untouched;
    SkeletonPoseLocalToGlobalChain(Arm(), *local, *global, 2, 2);
    // Node 1 holds the marker at (9, 9, 9) with no turn or scale, so node 2 with its local offset
    // (0, 0, 2) must land at (9, 9, 11) and not where the full pass put it.
    ExpectSameTransform((*global)[2], Compose(untouched, (*local)[2]));
    EXPECT_EQ((*global)[1].t, untouched.t);
    EXPECT_EQ((*global)[3].t, untouched.t);

    // A stop node off the chain runs up to the root.
    CopySkeletonPose(*whole, *global);
    (*global)[0] = untouched;
    // Node 4 is not an ancestor of 3, so the walk up never meets it. The root's global was
    // overwritten just before, so node 3 comes out right only if the root is recomputed too.
    SkeletonPoseLocalToGlobalChain(Arm(), *local, *global, 3, 4);
    ExpectSameTransform((*global)[3], (*whole)[3]);

    // Rotations only: positions stay as they were.
    SkeletonPose* rotations = CreateSkeletonPose(Arm(), allocator);
    SkeletonRotationLocalToGlobalChain(Arm(), *local, *rotations, 3, 0);
    for (int32_t i = 0; i <= 3; ++i)
    {
        ExpectSameRotation((*rotations)[i].q, (*whole)[i].q);
        // The zero here is the position each node got when the pose was created.
        EXPECT_EQ((*rotations)[i].t, float4(0, 0, 0, 0));
    }
    SkeletonPose* localRotations = CreateSkeletonPose(Arm(), allocator);
    // Node 2 needs the global rotation of node 1 to become local, but node 1 itself is not
    // written.
    SkeletonRotationGlobalToLocalChain(Arm(), *whole, *localRotations, 3, 2);
    ExpectSameRotation((*localRotations)[3].q, (*local)[3].q);
    ExpectSameRotation((*localRotations)[2].q, (*local)[2].q);
    EXPECT_EQ((*localRotations)[1].q, float4(0, 0, 0, 1)) << "past the stop node";
    // With no parent to divide out, the global rotation is copied, so the comparison can be exact.
    SkeletonRotationGlobalToLocalChain(Arm(), *whole, *localRotations, 0, 0);
    EXPECT_EQ((*localRotations)[0].q, (*whole)[0].q) << "a root copies its global";

    // A root's local is its global.
    SkeletonPoseGlobalToLocalChain(Arm(), *whole, *localRotations, 0, 0);
    EXPECT_EQ((*localRotations)[0].t, (*whole)[0].t);

    DestroySkeletonPose(localRotations, allocator);
    DestroySkeletonPose(rotations, allocator);
    DestroySkeletonPose(global, allocator);
    DestroySkeletonPose(whole, allocator);
    DestroySkeletonPose(local, allocator);
}

TEST(SkeletonPose, ZeroParentScaleInvertsToZeroWithoutNaN)
{
    KinetraTestAllocator allocator;
    SkeletonBuilder pair({-1, 0});
    SkeletonPose* global = CreateSkeletonPose(pair, allocator);
    SkeletonPose* local = CreateSkeletonPose(pair, allocator);
    (*global)[0].s = float4(0, 2, 2, 1);
    (*global)[0].q = float4(0, 0, 0, 0); // a collapsed rotation too
    (*global)[1].t = float4(3, 4, 6, 0);
    (*global)[1].s = float4(5, 5, 5, 1);
    // Dividing by the parent's scale takes the inverse of 0 as 0: x gives 3 * 0 = 0, while y gives
    // 4 / 2 = 2 for the position and 5 / 2 = 2.5 for the scale.
    SkeletonPoseGlobalToLocalChain(pair, *global, *local, 1, 1);
    const xform& child = (*local)[1];
    EXPECT_EQ(child.t.x, 0.0f);
    EXPECT_NEAR(child.t.y, 2.0f, 1e-6f);
    EXPECT_EQ(child.s.x, 0.0f);
    EXPECT_NEAR(child.s.y, 2.5f, 1e-6f);
    // The child's own rotation is the identity, and the parent's zero quaternion must not turn it
    // into NaN by being normalised.
    EXPECT_EQ(child.q, float4(0, 0, 0, 1));
    DestroySkeletonPose(local, allocator);
    DestroySkeletonPose(global, allocator);
}

// A stored skeleton can be a chain thousands of nodes deep: the chain from its deepest node is
// composed on a small stack, which a walk taking stack per node overflows.
TEST(SkeletonPose, AChainThousandsDeepIsComposedWithoutStackPerNode)
{
    constexpr int32_t kNodes = 20000;
    // Each added node hangs from the one before it, so the depth equals the node count.
    SkeletonBuilder chain({-1});
    for (int32_t i = 1; i < kNodes; ++i)
        chain.AddNode(i - 1);
    KinetraTestAllocator allocator;
    SkeletonPose* local = CreateSkeletonPose(chain, allocator);
    SkeletonPose* global = CreateSkeletonPose(chain, allocator);
    for (int32_t i = 0; i < kNodes; ++i)
        (*local)[i] = Transform(float4(1, 0, 0, 0), float4(0, 0, 0, 1), 1.0f);
    ASSERT_EQ(RunOnSmallStack([&] { SkeletonPoseLocalToGlobalChain(chain, *local, *global, kNodes - 1, 0); }), 0);
    // Each node adds 1 along x, the root included, so the deepest ends at 20000. Whole numbers of
    // this size are exact in a float, hence the tolerance of zero.
    ExpectNear4((*global)[kNodes - 1].t, float4(float(kNodes), 0, 0, 0), 0.0f);
    DestroySkeletonPose(local, allocator);
    DestroySkeletonPose(global, allocator);
}
