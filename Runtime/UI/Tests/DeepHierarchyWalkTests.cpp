#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Testing/Foundation/SmallStackThread.h"
#include "Runtime/UI/Tests/UISceneTestSupport.h"

// Stored data can make a hierarchy thousands of levels deep with no loop. The walks of the canvases
// and the rect transforms over such a chain run here on a small stack: any of them that takes
// machine stack per level overflows it and ends the test run, where the main thread's 8 MB would hide
// it until a few times deeper.
namespace UI
{
namespace
{
enum class DeepWalk
{
    // The canvases' entry rebuild, batches, draw order, alpha, bounds and overlay drawing, with a
    // drawn image at the bottom of the chain.
    kBatchesAndDrawing,
    // A changed root rectangle passing down a chain stretched over it.
    kRectUpdate,
    // The bottom rectangle asked for while every rectangle of the chain is still zero (not
    // computed), so each father's is computed first.
    kRectQuery,
};

struct DeepChainCase
{
    const char* name;
    DeepWalk walk;
    bool belowCanvas;    // the chain's top is an overlay canvas, else a plain transform
    bool rectChain;      // RectTransforms, else plain Transforms
    bool canvasPerLevel; // each level holds a canvas, nested in the one above
    int depth;
    // Room for a walk without recursion; a recursive one needs a few tens of bytes a level at
    // least, more than the stack holds at this depth.
    size_t stackBytes;
};

const DeepChainCase kDeepChainCases[] = {
    {"batches and drawing, plain transforms below a canvas", DeepWalk::kBatchesAndDrawing, true, false, false, 20000,
     kSmallTestStackBytes},
    {"batches and drawing, rect transforms below a canvas", DeepWalk::kBatchesAndDrawing, true, true, false, 20000,
     kSmallTestStackBytes},
    // On a stack smaller still: the walks over the nested canvases keep little per level when they
    // recurse.
    {"batches and drawing, a canvas nested in every level", DeepWalk::kBatchesAndDrawing, true, true, true, 20000,
     kSmallTestStackBytes / 8},
    {"rect update, rect transforms below a canvas", DeepWalk::kRectUpdate, true, true, false, 20000, kSmallTestStackBytes},
    {"rect update, rect transforms below a plain transform", DeepWalk::kRectUpdate, false, true, false, 20000,
     kSmallTestStackBytes},
    {"rect query, rect transforms below a canvas", DeepWalk::kRectQuery, true, true, false, 20000, kSmallTestStackBytes},
    {"rect query, rect transforms below a plain transform", DeepWalk::kRectQuery, false, true, false, 20000,
     kSmallTestStackBytes},
};

class DeepHierarchyWalkTest : public UISceneTest
{
protected:
    // depth objects below top, each the only child of the one before. Each is laid out before it
    // is linked, so building costs no walk up the chain.
    std::vector<GameObject*> MakeChain(GameObject& top, const DeepChainCase& c, const std::function<void(RectTransform&)>& layout)
    {
        std::vector<GameObject*> chain;
        chain.reserve(size_t(c.depth));
        GameObject* father = &top;
        for (int level = 0; level < c.depth; ++level)
        {
            GameObject& gameObject = m_Scene->Create(("Level" + std::to_string(level)).c_str());
            Transform* transform = &SceneBuilder::TransformOf(gameObject);
            if (c.rectChain)
            {
                RectTransform& rect = SceneBuilder::ReplaceTransformByRect(gameObject);
                rect.Reset();
                layout(rect);
                transform = &rect;
            }
            Transform& fatherTransform = SceneBuilder::TransformOf(*father);
            fatherTransform.GetChildrenInternal().push_back(transform);
            transform->SetFatherInternal(&fatherTransform);
            if (c.canvasPerLevel)
            {
                Add<Canvas>(gameObject);
                SceneBuilder::Activate(gameObject);
            }
            chain.push_back(&gameObject);
            father = &gameObject;
        }
        return chain;
    }

    GameObject& MakeTop(const DeepChainCase& c)
    {
        if (c.belowCanvas)
            return MakeOverlayCanvas("Top").GetGameObject();
        GameObject& top = m_Scene->Create("Top");
        SceneBuilder::Activate(top);
        return top;
    }

    static void RunOnSmallStackOrFail(const DeepChainCase& c, const std::function<void()>& walk)
    {
        ASSERT_EQ(RunOnSmallStack(walk, c.stackBytes), 0) << "the walk's thread did not start";
    }

    void CheckBatchesAndDrawing(const DeepChainCase& c)
    {
        GameObject& top = MakeTop(c);
        CanvasGroup& group = Add<CanvasGroup>(top);
        group.SetAlpha(0.5f);
        const std::vector<GameObject*> chain = MakeChain(top, c, [](RectTransform&) {});
        if (!c.canvasPerLevel)
            SceneBuilder::Activate(*chain.front());
        MakeImage("Image", *chain.back(), Vector2f(0, 0), 10, MakeMaterial());
        Canvas& root = *static_cast<Canvas*>(top.FindComponentByExactClass(Canvas::kClassID));
        Canvas* bottom = c.canvasPerLevel ? static_cast<Canvas*>(chain.back()->FindComponentByExactClass(Canvas::kClassID)) : &root;

        float bottomAlpha = 0.0f;
        MinMaxAABB rootBounds;
        RunOnSmallStackOrFail(c, [&] {
            // The registry's step without the managed event, which this thread may not raise.
            for (Canvas* canvas : std::vector<Canvas*>(GetCanvasRegistryPtr()->GetCanvases()))
                Canvas::UpdateBatches(*canvas, false);
            GetCanvasRegistryPtr()->DrawOverlays();
            bottomAlpha = GetInheritedAlpha(*bottom);
            rootBounds = root.GetAggregateBounds();
        });
        // The image at the bottom was found, and is in its canvas's entries.
        EXPECT_EQ(bottom->GetRenderData().entries.size(), 1u);
        if (c.canvasPerLevel)
        {
            EXPECT_EQ(root.GetRenderData().entries.size(), 1u) << "the nested canvas's placeholder";
            EXPECT_EQ(root.GetNestedCanvases().size(), 1u);
        }
        EXPECT_FLOAT_EQ(bottomAlpha, 0.5f);
        EXPECT_LE(rootBounds.m_Min.x, rootBounds.m_Max.x) << "the image's batch counts in the root's bounds";
    }

    void CheckRectUpdate(const DeepChainCase& c)
    {
        GameObject& top = MakeTop(c);
        const auto stretched = [](RectTransform& rect) {
            rect.SetAnchorMin(Vector2f(0.0f, 0.0f));
            rect.SetAnchorMax(Vector2f(1.0f, 1.0f));
            rect.SetSizeDelta(Vector2f(0.0f, 0.0f));
        };
        const std::vector<GameObject*> chain = MakeChain(top, c, stretched);
        RectTransform& bottom = *AsRectTransform(chain.back()->GetTransformComponent());
        Vector2f expected;
        RunOnSmallStackOrFail(c, [&] {
            if (c.belowCanvas)
            {
                // The overlay root is the screen (640 x 1136) in canvas units.
                static_cast<Canvas*>(top.FindComponentByExactClass(Canvas::kClassID))->SetScaleFactor(2.0f);
                expected = Vector2f(320.0f, 568.0f);
            }
            else
            {
                // Below a plain transform the chain's top takes its size from its size delta.
                AsRectTransform(chain.front()->GetTransformComponent())->SetSizeDelta(Vector2f(300.0f, 500.0f));
                expected = Vector2f(300.0f, 500.0f);
            }
        });
        EXPECT_EQ(bottom.GetRect(), Rectf(-expected.x * 0.5f, -expected.y * 0.5f, expected.x, expected.y));
    }

    void CheckRectQuery(const DeepChainCase& c)
    {
        GameObject& top = MakeTop(c);
        const auto empty = [](RectTransform& rect) { rect.SetSizeDelta(Vector2f(0.0f, 0.0f)); };
        const std::vector<GameObject*> chain = MakeChain(top, c, empty);
        RectTransform& bottom = *AsRectTransform(chain.back()->GetTransformComponent());
        // Nothing announces this move; only computing the rectangle puts the bottom back on its pivot.
        bottom.SetLocalValuesInternal(Vector3f(3.0f, 4.0f, 1.0f), Quaternionf::identity, Vector3f::one);
        Rectf rect(1.0f, 1.0f, 1.0f, 1.0f);
        RunOnSmallStackOrFail(c, [&] { rect = bottom.GetRect(); });
        EXPECT_EQ(rect, Rectf());
        EXPECT_EQ(bottom.GetLocalPosition(), Vector3f(0.0f, 0.0f, 1.0f));
    }
};
} // namespace

TEST_F(DeepHierarchyWalkTest, WalksOverAChainThousandsDeepTakeNoStackPerLevel)
{
    for (const DeepChainCase& c : kDeepChainCases)
    {
        SCOPED_TRACE(c.name);
        switch (c.walk)
        {
        case DeepWalk::kBatchesAndDrawing: CheckBatchesAndDrawing(c); break;
        case DeepWalk::kRectUpdate: CheckRectUpdate(c); break;
        case DeepWalk::kRectQuery: CheckRectQuery(c); break;
        }
        // Each case on a scene of its own.
        m_Scene = std::make_unique<SceneBuilder>();
    }
}
} // namespace UI
