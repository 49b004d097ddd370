#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>
#include "Runtime/Core/ObjectModel/AwakeQueue/AwakeAfterLoadQueue.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Core/ObjectModel/Transform/Tests/StandaloneTransforms.h"
#include "Runtime/Core/ObjectModel/Transform/Tests/TransformSceneFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

namespace
{
// Links as a loader would: both sides written as stored, no checks.
void LinkAsLoaded(Transform& child, Transform* father)
{
    child.SetFatherInternal(father);
    if (father != nullptr)
        father->GetChildrenInternal().push_back(&child);
}

void Unlink(std::initializer_list<Transform*> transforms)
{
    for (Transform* transform : transforms)
    {
        transform->GetChildrenInternal().clear();
        transform->SetFatherInternal(nullptr);
    }
}
} // namespace

TEST(TransformConsistencyTest, ChildListRepairsLogInOrder)
{
    StandaloneTransforms transforms;
    Transform& father = transforms.Make();
    Transform& stranger = transforms.Make();
    Transform& a = transforms.Make();
    Transform& b = transforms.Make();
    a.SetFatherInternal(&father);
    b.SetFatherInternal(&stranger);
    father.GetChildrenInternal().push_back(&a);
    father.GetChildrenInternal().push_back(nullptr);
    father.GetChildrenInternal().push_back(&a);
    father.GetChildrenInternal().push_back(&b);

    LogCapture capture;
    father.CheckConsistency();
    EXPECT_EQ(ChildrenOf(father), std::vector<Transform*>{&a});
    ASSERT_EQ(capture.Entries().size(), 3u);
    const struct
    {
        const char* message;
        int instanceID;
    } expected[] = {
        {"CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent", a.GetInstanceID()},
        {"CheckConsistency: Transform child can't be loaded", father.GetInstanceID()},
        {"CheckConsistency: Transform child has another parent", b.GetInstanceID()},
    };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(capture.Entries()[i].message, expected[i].message);
        EXPECT_EQ(capture.Entries()[i].instanceID, expected[i].instanceID);
        EXPECT_EQ(capture.Entries()[i].mode, 0x1u);
    }
    Unlink({&father, &a, &b});
}

using TransformConsistencySceneTest = TransformSceneTest;

// The component check runs first: re-attaching awakens the transform of an inactive game object
// with mode 0, whose walks over the hierarchy meet the child that failed to load before the child
// check removes it.
TEST_F(TransformConsistencySceneTest, AnUnlistedTransformWithAChildThatFailedToLoadIsRepaired)
{
    GameObject& holder = Scene().Create("Holder", nullptr, false);
    Transform& transform = SceneBuilder::TransformOf(holder);
    holder.GetComponentEntriesInternal().clear();
    transform.GetChildrenInternal().push_back(nullptr);

    LogCapture capture;
    transform.CheckConsistency();
    EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"CheckConsistency: GameObject does not reference component Transform. Fixing.",
                                                            "CheckConsistency: Transform child can't be loaded"}));
    ASSERT_EQ(holder.GetComponentCount(), 1);
    EXPECT_EQ(holder.GetComponentAt(0), &transform);
    EXPECT_EQ(transform.GetChildrenCount(), 0);
}

// Loading repairs every loaded transform's links before any full check: the component check of a
// rect transform its game object does not list re-attaches it, which awakens it at once, and its
// rectangle is computed from its father's, up a loop that would recurse until the stack ran out.
TEST_F(TransformConsistencySceneTest, AnUnlistedRectTransformOnAFatherLoopIsCutBeforeItsComponentCheckAwakensIt)
{
    GameObject& outer = Scene().Create("Outer", nullptr, false);
    GameObject& inner = Scene().Create("Inner", &outer, false);
    RectTransform& outerRect = SceneBuilder::ReplaceTransformByRect(outer);
    RectTransform& innerRect = SceneBuilder::ReplaceTransformByRect(inner);
    outerRect.SetFatherInternal(&innerRect);
    inner.GetComponentEntriesInternal().clear();

    LogCapture capture;
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    queue.Add(innerRect);
    queue.Add(outerRect);
    queue.AwakeAllSortedByID();
    EXPECT_EQ(capture.Messages(),
              (std::vector<std::string>{"CheckConsistency: Transform parent chain loops back to this transform; detached from its parent "
                                        "(RectTransform 'Outer')",
                                        "CheckConsistency: GameObject does not reference component RectTransform. Fixing."}));
    EXPECT_EQ(outerRect.GetParent(), nullptr);
    EXPECT_EQ(ChildrenOf(outerRect), std::vector<Transform*>{&innerRect});
    EXPECT_EQ(inner.GetComponentAt(0), &innerRect);
}

TEST(TransformConsistencyTest, FatherThatDoesNotListTheChildAdoptsIt)
{
    StandaloneTransforms transforms;
    Transform& father = transforms.Make();
    Transform& child = transforms.Make();
    child.SetFatherInternal(&father);
    LogCapture capture;
    child.CheckConsistency();
    EXPECT_EQ(ChildrenOf(father), std::vector<Transform*>{&child});
    EXPECT_TRUE(capture.Entries().empty());
    Unlink({&father, &child});
}

TEST(TransformConsistencyTest, NonFiniteLoadedValuesBecomeZeroAndTheRotationIdentity)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    StandaloneTransforms transforms;
    Transform& transform = transforms.Make();
    transform.SetLocalValuesInternal({infinity, 2.0f, -infinity}, Quaternionf(nan, 0.0f, 0.0f, 0.0f), {nan, 3.0f, 3.0f});
    LogCapture capture;
    transform.CheckConsistency();
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf::identity);
    EXPECT_EQ(transform.GetLocalPosition(), Vector3f(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(transform.GetLocalScale(), Vector3f(0.0f, 3.0f, 3.0f));
    EXPECT_EQ(transform.GetScaleKind(), kNonUniformScaleTransform);
    EXPECT_TRUE(capture.Entries().empty());

    // A finite but unnormalised rotation is normalised.
    transform.SetLocalValuesInternal({}, Quaternionf(0.0f, 0.0f, 0.0f, 2.0f), Vector3f::one);
    transform.CheckConsistency();
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf::identity);
}

TEST(TransformConsistencyTest, LoadedFatherLoopIsBrokenInsteadOfLoopingForever)
{
    StandaloneTransforms transforms;
    // a -> b -> c -> a, and d below c hanging off the loop.
    Transform& a = transforms.Make();
    Transform& b = transforms.Make();
    Transform& c = transforms.Make();
    Transform& d = transforms.Make();
    Transform& self = transforms.Make();
    LinkAsLoaded(a, &c);
    LinkAsLoaded(b, &a);
    LinkAsLoaded(c, &b);
    LinkAsLoaded(d, &c);
    LinkAsLoaded(self, &self);

    // The loader's awake pass: consistency checks first, then the awakes, which walk the
    // hierarchy (an unbroken loop would never end here).
    LogCapture capture;
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    for (Transform* transform : {&d, &a, &b, &c, &self})
        queue.Add(*transform);
    queue.AwakeAll(0, true);

    // d's chain loops without passing through d: d keeps its father. a is the first of the loop
    // to be checked and becomes the root.
    const int loops = capture.CountContaining("CheckConsistency: Transform parent chain loops back to this transform; detached from its parent (");
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_EQ(b.GetParent(), &a);
    EXPECT_EQ(c.GetParent(), &b);
    EXPECT_EQ(d.GetParent(), &c);
    EXPECT_EQ(self.GetParent(), nullptr);
    EXPECT_EQ(ChildrenOf(c), std::vector<Transform*>{&d});
    EXPECT_EQ(ChildrenOf(self), std::vector<Transform*>{});
    EXPECT_EQ(&d.GetRoot(), &a);
    EXPECT_TRUE(std::isfinite(d.GetPosition().x));
    Unlink({&a, &b, &c, &d, &self});
}
