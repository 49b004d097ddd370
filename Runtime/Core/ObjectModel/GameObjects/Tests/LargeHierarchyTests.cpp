// Destroying, activating and re-parenting hierarchies far deeper and wider than a scene's: one
// activation walk for the whole hierarchy, not one per level below it, and no machine stack per
// level.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/GameObjects/Tests/SceneOperationsFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/SmallStackThread.h"

namespace
{
class LargeHierarchyTest : public SceneOperationsTest
{
protected:
    // An active "Holder" with the shape below it, linked as a loader links (no re-parenting, whose
    // checks walk the chain); every object active. Answers the shape's objects, its top first.
    std::vector<GameObject*> MakeBelowHolder(size_t count, const std::function<size_t(size_t)>& fatherOf)
    {
        m_Holder = &Make("Holder");
        std::vector<GameObject*> objects;
        objects.reserve(count);
        for (size_t i = 0; i < count; ++i)
        {
            GameObject* gameObject = CreateGameObject("Part", "Transform", nullptr);
            GameObject& father = i == 0 ? *m_Holder : *objects[fatherOf(i)];
            Transform* transform = gameObject->GetTransformComponent();
            transform->SetFatherInternal(father.GetTransformComponent());
            father.GetTransformComponent()->GetChildrenInternal().push_back(transform);
            objects.push_back(gameObject);
        }
        return objects;
    }

    GameObject& Holder() { return *m_Holder; }

private:
    GameObject* m_Holder = nullptr;
};

struct Shape
{
    const char* name;
    size_t count;
    std::function<size_t(size_t)> fatherOf; // of object i > 0
};

const Shape kShapes[] = {
    {"a chain 100,000 deep", 100000, [](size_t i) { return i - 1; }},
    {"200,000 children of one object", 200001, [](size_t) { return size_t(0); }},
    // A chain of 50,000 whose every link also holds a leaf.
    {"a comb of 50,000 teeth", 100000, [](size_t i) { return i % 2 == 0 ? i - 2 : i - 1; }},
};
} // namespace

// Each step's activation walks, in turn on one hierarchy: a constant, where each object below the
// one changed walked its own subtree again (quadratic in the depth: a tree 20,000 deep took
// seconds to destroy).
TEST_F(LargeHierarchyTest, ChangingADeepOrWideHierarchyTakesAFixedNumberOfActivationWalks)
{
    struct Step
    {
        const char* name;
        std::function<void(GameObject& top, GameObject& holder, GameObject& inactive)> run;
        uint64_t walks;
        bool deepestActive;
    };
    const Step steps[] = {
        {"deactivating its top", [](GameObject& top, GameObject&, GameObject&) { top.SetActive(false); }, 1, false},
        {"activating its top", [](GameObject& top, GameObject&, GameObject&) { top.SetActive(true); }, 1, true},
        {"re-parenting its top under an inactive object",
         [](GameObject& top, GameObject&, GameObject& inactive) {
             EXPECT_TRUE(top.GetTransformComponent()->SetParent(inactive.GetTransformComponent()));
         },
         1, false},
        {"re-parenting it back",
         [](GameObject& top, GameObject& holder, GameObject&) {
             EXPECT_TRUE(top.GetTransformComponent()->SetParent(holder.GetTransformComponent()));
         },
         1, true},
        // Deactivated, then detached from the holder with the father change's announcement.
        {"destroying its top", [](GameObject& top, GameObject&, GameObject&) { DestroyObjectImmediate(&top, false); }, 2, false},
    };
    for (const Shape& shape : kShapes)
    {
        SCOPED_TRACE(shape.name);
        std::vector<GameObject*> objects = MakeBelowHolder(shape.count, shape.fatherOf);
        GameObject& inactive = Make("Inactive");
        inactive.SetActive(false);
        const int deepestID = objects.back()->GetInstanceID();
        ASSERT_TRUE(objects.back()->IsActive());
        for (const Step& step : steps)
        {
            SCOPED_TRACE(step.name);
            LogCapture capture;
            const uint64_t walksBefore = GameObject::GetActivationWalkCount();
            step.run(*objects[0], Holder(), inactive);
            EXPECT_EQ(GameObject::GetActivationWalkCount() - walksBefore, step.walks);
            EXPECT_TRUE(capture.Entries().empty()) << capture.Console();
            if (GameObject* deepest = DynamicCastToGameObject(FindInstanceIDInMap(deepestID)))
            {
                EXPECT_EQ(deepest->IsActive(), step.deepestActive);
            }
        }
        EXPECT_EQ(FindInstanceIDInMap(deepestID), nullptr);
    }
}

// Activation and destruction take no machine stack per level: a chain 20,000 deep is deactivated,
// activated, re-parented and destroyed on a thread whose stack a recursion per level would
// overflow.
TEST_F(LargeHierarchyTest, ADeepChainIsActivatedAndDestroyedOnASmallStack)
{
    std::vector<GameObject*> chain = MakeBelowHolder(20000, [](size_t i) { return i - 1; });
    GameObject& other = Make("Other");
    const int deepestID = chain.back()->GetInstanceID();
    LogCapture capture;
    bool deactivated = false;
    bool reactivated = false;
    ASSERT_EQ(RunOnSmallStackAsMainThread([&] {
                  chain[0]->SetActive(false);
                  deactivated = !chain.back()->IsActive();
                  chain[0]->SetActive(true);
                  reactivated = chain.back()->IsActive();
                  chain[0]->GetTransformComponent()->SetParent(other.GetTransformComponent());
                  DestroyObjectImmediate(chain[0], false);
              }),
              0);
    EXPECT_TRUE(deactivated);
    EXPECT_TRUE(reactivated);
    EXPECT_EQ(FindInstanceIDInMap(deepestID), nullptr);
    EXPECT_TRUE(capture.Entries().empty()) << capture.Console();
}
