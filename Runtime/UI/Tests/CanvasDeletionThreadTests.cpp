#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/ObjectModel/GameObjects/BatchDelete.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/UI/Tests/UISceneTestSupport.h"

namespace UI
{
namespace
{
// Destroyed game objects' canvases and renderers are freed on the object-deletion thread while the
// main thread goes on making new ones: what their constructors and destructors note for the
// canvases' caches is shared between the two threads (ThreadSanitizer checks the rest).
class CanvasDeletionThreadTest : public UISceneTest
{
protected:
    void SetUp() override
    {
        UISceneTest::SetUp();
        m_StartedThread = !IsBatchDeleteThreadRunning() && CreateBatchDeleteThread();
    }
    void TearDown() override
    {
        WaitForBatchDeleteThread();
        if (m_StartedThread)
            ShutdownBatchDeleteThread();
        UISceneTest::TearDown();
    }

    // A root game object of the test's own (not the scene builder's), with a rect transform.
    static GameObject& MakeOwnedUIObject()
    {
        auto* gameObject = static_cast<GameObject*>(CreateObjectOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        auto* rect = ObjectCast<RectTransform>(CreateObjectOfClass(RectTransform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        rect->Reset();
        gameObject->AddTransformEntry(*rect);
        return *gameObject;
    }

    bool m_StartedThread = false;
};

TEST_F(CanvasDeletionThreadTest, CanvasesFreedOnTheDeletionThreadWhileTheMainThreadMakesRenderersKeepTheirCachesApart)
{
    ASSERT_TRUE(IsBatchDeleteThreadRunning());
    const uint64_t committedBefore = GetCommittedBatchDeleteCount();
    std::vector<GameObject*> made;
    for (int round = 0; round < 200; ++round)
    {
        GameObject& gameObject = MakeOwnedUIObject();
        Add<Canvas>(gameObject);
        Add<CanvasRenderer>(gameObject);
        made.push_back(&gameObject);
        // Each destroyed object's destructors run on the deletion thread while the next are made here.
        if (made.size() == 4)
        {
            for (GameObject* old : made)
                DestroyObjectImmediate(old, true);
            made.clear();
        }
    }
    for (GameObject* old : made)
        DestroyObjectImmediate(old, true);
    WaitForBatchDeleteThread();
    EXPECT_GE(GetCommittedBatchDeleteCount() - committedBefore, 50u) << "the objects went through the deletion thread";
}
} // namespace
} // namespace UI
