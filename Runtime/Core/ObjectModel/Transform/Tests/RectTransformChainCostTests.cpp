#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Core/ObjectModel/Transform/Tests/RectTransformSceneFixture.h"
#include "Runtime/Testing/Foundation/SmallStackThread.h"

// A chain of rect transforms, each the only child of the one before, as stored data can make it
// thousands of levels deep: its awake after loading, and a change near its top, cost a bounded
// number of rectangle computations and change announcements per transform, at any depth.
namespace
{
// Stretched over the father, with the pivot on alternate corners: every level moves and changes
// whenever the top's size does.
void StretchedAlternating(RectTransform& rect, int level)
{
    rect.SetAnchorMin(Vector2f(0.0f, 0.0f));
    rect.SetAnchorMax(Vector2f(1.0f, 1.0f));
    rect.SetSizeDelta(Vector2f(0.0f, 0.0f));
    rect.SetPivot(level % 2 == 0 ? Vector2f(0.0f, 0.0f) : Vector2f(1.0f, 1.0f));
}

// A fixed size anchored at the father's corner: every level moves once it is under its father.
void AnchoredAtCorner(RectTransform& rect, int)
{
    rect.SetAnchorMin(Vector2f(1.0f, 1.0f));
    rect.SetAnchorMax(Vector2f(1.0f, 1.0f));
}

// Zero-sized, offset from the father's pivot: every rectangle is truly (0, 0, 0, 0).
void ZeroSized(RectTransform& rect, int)
{
    rect.SetSizeDelta(Vector2f(0.0f, 0.0f));
    rect.SetAnchoredPosition(Vector2f(1.0f, 0.0f));
}

struct Chain
{
    RectTransform* top;
    std::vector<RectTransform*> levels; // below the top, its child first
};

// What one operation cost, per transform of the chain.
struct Cost
{
    double announcementsPerTransform;
    double computationsPerTransform;
};

enum class AwakeOrder
{
    kFathersFirst,
    kChildrenFirst,
};

struct LoadCase
{
    const char* name;
    void (*layout)(RectTransform&, int);
    AwakeOrder order;
};

const LoadCase kLoadCases[] = {
    {"stretched, fathers awoken first", &StretchedAlternating, AwakeOrder::kFathersFirst},
    {"stretched, children awoken first", &StretchedAlternating, AwakeOrder::kChildrenFirst},
    {"anchored at a corner, fathers awoken first", &AnchoredAtCorner, AwakeOrder::kFathersFirst},
    {"anchored at a corner, children awoken first", &AnchoredAtCorner, AwakeOrder::kChildrenFirst},
    {"zero-sized, fathers awoken first", &ZeroSized, AwakeOrder::kFathersFirst},
    {"zero-sized, children awoken first", &ZeroSized, AwakeOrder::kChildrenFirst},
};

// At most this many announcements and rectangle computations per transform, whatever the depth.
constexpr double kBoundPerTransform = 3.0;
constexpr int kDepths[] = {150, 300};
} // namespace

class RectTransformChainCostTest : public RectTransformSceneTest
{
protected:
    // depth rect transforms below a 200 × 100 top, laid out and then linked directly with their
    // stored positions stale, as a load leaves them before their awake.
    Chain MakeLoadedChain(int depth, void (*layout)(RectTransform&, int))
    {
        Chain chain;
        chain.top = &MakeRect("top");
        chain.top->SetSizeDelta(Vector2f(200.0f, 100.0f));
        Transform* father = chain.top;
        for (int level = 0; level < depth; ++level)
        {
            RectTransform& rect = MakeRect(("level" + std::to_string(level)).c_str());
            layout(rect, level);
            father->GetChildrenInternal().push_back(&rect);
            rect.SetFatherInternal(father);
            rect.SetLocalValuesInternal(Vector3f(7.0f, 7.0f, 0.0f), Quaternionf::identity, Vector3f::one);
            chain.levels.push_back(&rect);
            father = &rect;
        }
        TakeLog();
        return chain;
    }

    static Cost Measure(const Chain& chain, const std::function<void()>& operation)
    {
        const uint64_t computedBefore = RectTransform::GetRectComputationCount();
        ClearMessageListenerLog();
        operation();
        const double transforms = double(chain.levels.size() + 1);
        const double announced = double(TakeLogOf("OnTransformChanged").size());
        return Cost{announced / transforms, double(RectTransform::GetRectComputationCount() - computedBefore) / transforms};
    }

    static void Awake(const Chain& chain, AwakeOrder order)
    {
        chain.top->AwakeAfterLoad(kAwakeLoadedFromFile);
        if (order == AwakeOrder::kFathersFirst)
        {
            for (RectTransform* rect : chain.levels)
                rect->AwakeAfterLoad(kAwakeLoadedFromFile);
        }
        else
        {
            for (auto rect = chain.levels.rbegin(); rect != chain.levels.rend(); ++rect)
                (*rect)->AwakeAfterLoad(kAwakeLoadedFromFile);
        }
    }
};

TEST_F(RectTransformChainCostTest, AwakeOfALoadedChainCostsBoundedStepsPerTransform)
{
    for (const LoadCase& c : kLoadCases)
    {
        for (int depth : kDepths)
        {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(depth) + " deep");
            const Chain chain = MakeLoadedChain(depth, c.layout);
            const Cost cost = Measure(chain, [&] { Awake(chain, c.order); });
            EXPECT_LE(cost.announcementsPerTransform, kBoundPerTransform);
            EXPECT_LE(cost.computationsPerTransform, kBoundPerTransform);
            // The layout came out as it would level by level: the bottom where its fathers put it.
            RectTransform& bottom = *chain.levels.back();
            const Rectf rect = bottom.GetRect();
            if (c.layout == &StretchedAlternating)
                EXPECT_EQ(Vector2f(rect.width, rect.height), Vector2f(200.0f, 100.0f));
            else if (c.layout == &ZeroSized)
            {
                EXPECT_EQ(rect, Rectf());
                EXPECT_EQ(bottom.GetLocalPosition(), Vector3f(1.0f, 0.0f, 0.0f));
            }
            else
                EXPECT_EQ(Vector2f(bottom.GetLocalPosition().x, bottom.GetLocalPosition().y), Vector2f(50.0f, 50.0f));
        }
    }
}

namespace
{
struct ChangeCase
{
    const char* name;
    // The change, given the chain's top and another rect transform to move it under.
    void (*change)(RectTransform& top, RectTransform& otherFather);
    // The bottom's size after it.
    Vector2f bottomSize;
};

const ChangeCase kChangeCases[] = {
    {"the top's size", [](RectTransform& top, RectTransform&) { top.SetSizeDelta(Vector2f(400.0f, 300.0f)); },
     Vector2f(400.0f, 300.0f)},
    {"the top's anchored position", [](RectTransform& top, RectTransform&) { top.SetAnchoredPosition(Vector2f(5.0f, 5.0f)); },
     Vector2f(200.0f, 100.0f)},
    {"the top's pivot", [](RectTransform& top, RectTransform&) { top.SetPivot(Vector2f(0.0f, 1.0f)); },
     Vector2f(200.0f, 100.0f)},
    {"the top re-parented, local values kept",
     [](RectTransform& top, RectTransform& other) { top.SetParent(&other, Transform::kKeepLocalValues); },
     Vector2f(200.0f, 100.0f)},
    {"the top re-parented, world pose kept",
     [](RectTransform& top, RectTransform& other) { top.SetParent(&other, Transform::kKeepWorldPose); },
     Vector2f(200.0f, 100.0f)},
    {"the first level stretched below a re-sized top",
     [](RectTransform& top, RectTransform&) {
         top.SetSizeDelta(Vector2f(120.0f, 80.0f));
         AsRectTransform(&top.GetChild(0))->SetSizeDelta(Vector2f(-20.0f, -20.0f));
     },
     Vector2f(100.0f, 60.0f)},
};
} // namespace

TEST_F(RectTransformChainCostTest, ChangeNearTheTopCostsBoundedStepsPerTransform)
{
    for (const ChangeCase& c : kChangeCases)
    {
        for (int depth : kDepths)
        {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(depth) + " deep");
            const Chain chain = MakeLoadedChain(depth, &StretchedAlternating);
            Awake(chain, AwakeOrder::kFathersFirst);
            RectTransform& other = MakeRect("other");
            other.SetSizeDelta(Vector2f(300.0f, 300.0f));
            const Cost cost = Measure(chain, [&] { c.change(*chain.top, other); });
            EXPECT_LE(cost.announcementsPerTransform, kBoundPerTransform);
            EXPECT_LE(cost.computationsPerTransform, kBoundPerTransform);
            const Rectf bottom = chain.levels.back()->GetRect();
            EXPECT_EQ(Vector2f(bottom.width, bottom.height), c.bottomSize);
        }
    }
}

// Deep chains on a small stack: the awake and the change walk without recursion, and still cost a
// bounded number of steps per transform.
TEST_F(RectTransformChainCostTest, ChainsThousandsDeepAwakeAndChangeOnASmallStack)
{
    const Chain chain = MakeLoadedChain(20000, &StretchedAlternating);
    Cost awake{};
    Cost change{};
    ASSERT_EQ(RunOnSmallStackAsMainThread([&] {
                  awake = Measure(chain, [&] { Awake(chain, AwakeOrder::kChildrenFirst); });
                  change = Measure(chain, [&] { chain.top->SetSizeDelta(Vector2f(50.0f, 40.0f)); });
              }),
              0);
    EXPECT_LE(awake.announcementsPerTransform, kBoundPerTransform);
    EXPECT_LE(awake.computationsPerTransform, kBoundPerTransform);
    EXPECT_LE(change.announcementsPerTransform, kBoundPerTransform);
    EXPECT_LE(change.computationsPerTransform, kBoundPerTransform);
    const Rectf bottom = chain.levels.back()->GetRect();
    EXPECT_EQ(Vector2f(bottom.width, bottom.height), Vector2f(50.0f, 40.0f));
}
