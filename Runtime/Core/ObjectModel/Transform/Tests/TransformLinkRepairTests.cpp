// The load's repair of hierarchy links over deep, wide and damaged hierarchies: the repairs and
// messages of one transform at a time, in time linear in the transforms and their children.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/AwakeQueue/AwakeAfterLoadQueue.h"
#include "Runtime/Core/ObjectModel/Transform/Tests/StandaloneTransforms.h"
#include "Runtime/Core/ObjectModel/Transform/TransformHierarchyWalk.h"
#include "Runtime/Core/ObjectModel/Transform/TransformLinkRepair.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/SmallStackThread.h"

namespace
{
const char kLoopCut[] = "CheckConsistency: Transform parent chain loops back to this transform; detached from its parent (Transform 'Transform')";
const char kNotLoaded[] = "CheckConsistency: Transform child can't be loaded";
const char kAnotherParent[] = "CheckConsistency: Transform child has another parent";
const char kListedTwice[] = "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent";

// Transforms linked by index as a loader links them: father links and child lists as stored.
struct StoredHierarchy
{
    StandaloneTransforms holder;
    std::vector<Transform*> t;

    explicit StoredHierarchy(size_t count)
    {
        t.reserve(count);
        for (size_t i = 0; i < count; ++i)
            t.push_back(&holder.Make());
    }
    ~StoredHierarchy()
    {
        // Unlinked first: the holder destroys them one by one.
        for (Transform* transform : t)
        {
            transform->GetChildrenInternal().clear();
            transform->SetFatherInternal(nullptr);
        }
    }
    void Link(size_t child, size_t father, bool listed = true)
    {
        t[child]->SetFatherInternal(t[father]);
        if (listed)
            t[father]->GetChildrenInternal().push_back(t[child]);
    }
    size_t ChildEntries() const
    {
        size_t entries = 0;
        for (const Transform* transform : t)
            entries += transform->GetChildrenInternal().size();
        return entries;
    }
};

// The repair as it ran before it was made linear, one transform at a time with nothing learnt in
// between: each transform walks its whole father chain and finds itself in its father's list.
// The reference the linear repair must agree with.
bool ReferenceLoopsBackTo(const Transform& transform)
{
    const Transform* slow = transform.GetParent();
    const Transform* fast = slow;
    while (fast != nullptr && fast->GetParent() != nullptr)
    {
        slow = slow->GetParent();
        fast = fast->GetParent()->GetParent();
        if (slow == fast)
        {
            const Transform* walk = slow;
            do
            {
                if (walk == &transform)
                    return true;
                walk = walk->GetParent();
            } while (walk != slow);
            return false;
        }
    }
    return false;
}

void ReferenceRepair(Transform& transform)
{
    if (transform.GetParent() != nullptr && ReferenceLoopsBackTo(transform))
    {
        Transform* cut = &transform;
        Transform* walk = &transform;
        do
        {
            Transform* father = walk->GetParent();
            if (father->FindChild(walk) == father->GetChildrenInternal().end())
            {
                cut = walk;
                break;
            }
            walk = father;
        } while (walk != &transform);
        ErrorStringObject(std::string("CheckConsistency: Transform parent chain loops back to this transform; detached from its parent (") +
                              cut->GetClassName() + " 'Transform')",
                          cut->GetInstanceID());
        cut->GetParent()->RemoveChildFirstOccurrence(cut);
        cut->SetFatherInternal(nullptr);
    }
    Transform* father = transform.GetParent();
    if (father != nullptr && father->FindChild(&transform) == father->GetChildrenInternal().end())
        father->GetChildrenInternal().push_back(&transform);
    Transform::TransformList& children = transform.GetChildrenInternal();
    size_t index = 0;
    while (index < children.size())
    {
        Transform* child = children[index];
        if (child == nullptr)
        {
            ErrorStringObject(kNotLoaded, transform.GetInstanceID());
            children.erase(children.begin() + index);
            continue;
        }
        if (child->GetParent() != &transform)
        {
            children.erase(children.begin() + index);
            ErrorStringObject(kAnotherParent, child->GetInstanceID());
            continue;
        }
        bool removed = false;
        for (size_t later = children.size(); later-- > index + 1;)
        {
            if (children[later] == child)
            {
                children.erase(children.begin() + later);
                removed = true;
            }
        }
        if (removed)
            ErrorStringObject(kListedTwice, child->GetInstanceID());
        ++index;
    }
}

// One damaged hierarchy, stored the same way into a set of transforms.
struct RandomDamage
{
    std::vector<int> father;               // -1: a root
    std::vector<std::vector<int>> entries; // -1: a null entry
    std::vector<int> order;                // the order of the repairs

    RandomDamage(std::mt19937& random, int count)
    {
        std::uniform_int_distribution<int> any(0, count - 1);
        std::uniform_int_distribution<int> percent(0, 99);
        father.resize(count);
        entries.resize(count);
        for (int i = 0; i < count; ++i)
            father[i] = percent(random) < 30 ? -1 : any(random);
        for (int i = 0; i < count; ++i)
        {
            if (father[i] < 0)
                continue;
            // Mostly listed by its father, sometimes twice, sometimes not at all.
            const int listed = percent(random);
            for (int n = listed < 15 ? 0 : listed < 85 ? 1 : 2; n > 0; --n)
                entries[father[i]].push_back(i);
        }
        for (int i = 0; i < count; ++i)
        {
            for (int extra = percent(random) < 25 ? 1 + percent(random) % 2 : 0; extra > 0; --extra)
                entries[i].push_back(percent(random) < 30 ? -1 : any(random));
            std::shuffle(entries[i].begin(), entries[i].end(), random);
        }
        for (int i = 0; i < count; ++i)
            order.push_back(i);
        std::shuffle(order.begin(), order.end(), random);
    }

    void StoreInto(StoredHierarchy& hierarchy) const
    {
        for (size_t i = 0; i < father.size(); ++i)
        {
            hierarchy.t[i]->SetFatherInternal(father[i] < 0 ? nullptr : hierarchy.t[father[i]]);
            for (int entry : entries[i])
                hierarchy.t[i]->GetChildrenInternal().push_back(entry < 0 ? nullptr : hierarchy.t[entry]);
        }
    }
};

// Links and messages by index, to compare two sets of transforms.
std::vector<std::string> DescribeByIndex(const StoredHierarchy& hierarchy, const LogCapture& capture)
{
    std::map<const Transform*, int> indexOf;
    std::map<int, int> indexOfID;
    for (size_t i = 0; i < hierarchy.t.size(); ++i)
    {
        indexOf[hierarchy.t[i]] = int(i);
        indexOfID[hierarchy.t[i]->GetInstanceID()] = int(i);
    }
    std::vector<std::string> lines;
    for (const CapturedLogEntry& entry : capture.Entries())
        lines.push_back(entry.message + " @" + std::to_string(indexOfID.count(entry.instanceID) ? indexOfID[entry.instanceID] : -1));
    for (size_t i = 0; i < hierarchy.t.size(); ++i)
    {
        std::string line = std::to_string(i) + " father " + (hierarchy.t[i]->GetParent() ? std::to_string(indexOf[hierarchy.t[i]->GetParent()]) : "-") + " children";
        for (const Transform* child : hierarchy.t[i]->GetChildrenInternal())
            line += " " + (child ? std::to_string(indexOf[child]) : "null");
        lines.push_back(line);
    }
    return lines;
}

// A tree: each father lists each of its children once, lists nothing else, and every transform
// is reached from a root.
::testing::AssertionResult IsATree(const StoredHierarchy& hierarchy)
{
    size_t reached = 0;
    size_t listed = 0;
    for (Transform* transform : hierarchy.t)
    {
        for (const Transform* child : transform->GetChildrenInternal())
        {
            if (child == nullptr || child->GetParent() != transform)
                return ::testing::AssertionFailure() << "a child list holds a null or foreign entry";
            ++listed;
        }
        if (transform->GetParent() == nullptr)
            WalkHierarchyDepthFirst(*transform, [&reached](Transform&) { return ++reached <= (size_t(1) << 40); });
    }
    if (reached != hierarchy.t.size())
        return ::testing::AssertionFailure() << reached << " of " << hierarchy.t.size() << " reached from the roots";
    size_t roots = 0;
    for (const Transform* transform : hierarchy.t)
        roots += transform->GetParent() == nullptr ? 1 : 0;
    if (listed != hierarchy.t.size() - roots)
        return ::testing::AssertionFailure() << listed << " child entries for " << hierarchy.t.size() - roots << " children";
    return ::testing::AssertionSuccess();
}

void AwakeAsLoaded(const StoredHierarchy& hierarchy)
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    queue.Reserve(hierarchy.t.size());
    for (Transform* transform : hierarchy.t)
        queue.Add(*transform);
    queue.AwakeAllSortedByID();
}
} // namespace

// Random small damage of every kind (loops through and beside the transform, unlisted, doubly
// listed, foreign and null entries, in a random order of repair): the same links and the same
// messages, in the same order, as the repair of one transform at a time.
TEST(TransformLinkRepairTest, RepairsAndMessagesMatchTheRepairOfOneTransformAtATime)
{
    std::mt19937 random(153);
    for (int round = 0; round < 3000; ++round)
    {
        const int count = 1 + round % 9;
        const RandomDamage damage(random, count);
        StoredHierarchy expected(count);
        StoredHierarchy repaired(count);
        damage.StoreInto(expected);
        damage.StoreInto(repaired);

        LogCapture expectedLog;
        for (int i : damage.order)
            ReferenceRepair(*expected.t[i]);
        const std::vector<std::string> expectedLines = DescribeByIndex(expected, expectedLog);
        LogCapture repairedLog;
        TransformLinkRepair repair;
        for (int i : damage.order)
            repair.Repair(*repaired.t[i]);
        ASSERT_EQ(DescribeByIndex(repaired, repairedLog), expectedLines) << "round " << round;
        // The same once more: the repair of an already repaired transform changes nothing.
        LogCapture againLog;
        for (int i : damage.order)
            repair.Repair(*repaired.t[i]);
        EXPECT_TRUE(againLog.Entries().empty()) << "round " << round;
        EXPECT_TRUE(IsATree(repaired)) << "round " << round;
    }
}

// A load of far deeper and wider hierarchies than a scene's, intact and damaged: repaired with the
// messages of each damage, in steps (father-chain steps and child entries read) linear in the
// transforms and their entries, where each transform's own walks took steps quadratic in them.
TEST(TransformLinkRepairTest, DeepAndWideLoadsAreRepairedInStepsLinearInTheirLinks)
{
    constexpr size_t kDepth = 100000;
    constexpr size_t kWidth = 200000;
    constexpr size_t kTeeth = 50000;
    struct Shape
    {
        const char* name;
        size_t transforms;
        // Links transform i to its father; false when it is a root.
        std::function<void(StoredHierarchy&, size_t, bool listed)> link;
        size_t deepest; // a transform below which nothing hangs
    };
    const Shape shapes[] = {
        {"a chain 100,000 deep", kDepth, [](StoredHierarchy& h, size_t i, bool listed) { if (i > 0) h.Link(i, i - 1, listed); }, kDepth - 1},
        {"200,000 children of one transform", kWidth + 1, [](StoredHierarchy& h, size_t i, bool listed) { if (i > 0) h.Link(i, 0, listed); }, kWidth},
        // A chain of 50,000 whose every link also holds a leaf.
        {"a comb of 50,000 teeth", 2 * kTeeth,
         [](StoredHierarchy& h, size_t i, bool listed) {
             if (i >= 2)
                 h.Link(i, i % 2 == 0 ? i - 2 : i - 1, listed);
             else if (i == 1)
                 h.Link(1, 0, listed);
         },
         2 * kTeeth - 1},
    };
    struct Damage
    {
        const char* name;
        // Made after the stored links.
        std::function<void(StoredHierarchy&, size_t deepest)> apply;
        bool unlisted; // no father lists its children
        std::vector<std::string> messages;
    };
    const Damage damages[] = {
        {"intact", nullptr, false, {}},
        {"no child lists stored", nullptr, true, {}},
        // The root's father is the deepest transform, which does not list it: a loop through the
        // whole hierarchy's depth.
        {"the root below its deepest transform", [](StoredHierarchy& h, size_t deepest) { h.t[0]->SetFatherInternal(h.t[deepest]); }, false,
         {kLoopCut}},
        // The root's list gains a null, its first child again and the root itself.
        {"a null, a repeated and a foreign entry",
         [](StoredHierarchy& h, size_t) {
             Transform::TransformList& children = h.t[0]->GetChildrenInternal();
             children.push_back(nullptr);
             children.push_back(h.t[1]);
             children.push_back(h.t[0]);
         },
         false, {kListedTwice, kNotLoaded, kAnotherParent}},
    };
    for (const Shape& shape : shapes)
    {
        for (const Damage& damage : damages)
        {
            SCOPED_TRACE(std::string(shape.name) + ", " + damage.name);
            StoredHierarchy hierarchy(shape.transforms);
            for (size_t i = 0; i < shape.transforms; ++i)
                shape.link(hierarchy, i, !damage.unlisted);
            if (damage.apply)
                damage.apply(hierarchy, shape.deepest);
            const size_t links = hierarchy.t.size() + hierarchy.ChildEntries();

            LogCapture capture;
            const uint64_t stepsBefore = TransformLinkRepair::GetStepCount();
            AwakeAsLoaded(hierarchy);
            const uint64_t steps = TransformLinkRepair::GetStepCount() - stepsBefore;

            EXPECT_EQ(capture.Messages(), damage.messages);
            EXPECT_LE(steps, 8 * links) << links << " transforms and child entries";
            EXPECT_TRUE(IsATree(hierarchy));
            EXPECT_EQ(hierarchy.t[0]->GetParent(), nullptr);
        }
    }
}

// The load's repair and checks take no machine stack per level: a damaged chain 20,000 deep is
// repaired on a thread whose stack a recursion per level would overflow.
TEST(TransformLinkRepairTest, ADeepLoadIsRepairedOnASmallStack)
{
    constexpr size_t kDepth = 20000;
    StoredHierarchy hierarchy(kDepth);
    for (size_t i = 1; i < kDepth; ++i)
        hierarchy.Link(i, i - 1, i % 2 == 0);
    hierarchy.t[0]->SetFatherInternal(hierarchy.t[kDepth - 1]);

    LogCapture capture;
    ASSERT_EQ(RunOnSmallStackAsMainThread([&hierarchy] { AwakeAsLoaded(hierarchy); }), 0);
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{kLoopCut});
    EXPECT_TRUE(IsATree(hierarchy));
}
