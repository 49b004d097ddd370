/*
 * Checks how a RectTransform takes its size and pivot from a sprite, and when it asks managed code
 * to reapply driven properties. Two fakes stand in for the sprite query and the managed call; both
 * work through globals, which a test fills before ResetFromContext or reads after awake and
 * deactivation. SetUp clears those globals and installs the fakes, and TearDown removes them
 * again, so no test sees the state of an earlier one.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransformManagedCall.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransformSprite.h"
#include "Runtime/Core/ObjectModel/Transform/Tests/RectTransformSceneFixture.h"

namespace
{
// The sprite the installed query reports; hasSprite false answers "no sprite".
struct FakeSprite
{
    bool hasSprite = false;
    SpriteLayoutFacts facts;
};
FakeSprite gFakeSprite;

class FakeSpriteQuery final : public ISpriteLayoutQuery
{
public:
    // The facts are copied out even when the answer is false, so a caller has to go by the return
    // value and not by the contents of facts.
    bool GetSpriteLayoutFacts(Component&, SpriteLayoutFacts& facts) override
    {
        facts = gFakeSprite.facts;
        return gFakeSprite.hasSprite;
    }
};
FakeSpriteQuery gFakeSpriteQuery;

std::vector<std::string> gManagedCalls;
// Kept for an identity comparison alone; it is not dereferenced here and owns nothing.
Object* gLastManagedArgument = nullptr;

class RecordingManagedCall final : public IRectTransformManagedCall
{
public:
    void CallStaticWithObject(const char* assembly, const char* nameSpace, const char* className, const char* method,
                              Object& argument) override
    {
        // Starting from a std::string makes the rest of the chain string concatenation. An entry
        // reads "assembly namespace.class::method", with one space after the assembly.
        gManagedCalls.push_back(std::string(assembly) + " " + nameSpace + "." + className + "::" + method);
        gLastManagedArgument = &argument;
    }
};
RecordingManagedCall gRecordingManagedCall;

class RectTransformContextTest : public RectTransformSceneTest
{
protected:
    void SetUp() override
    {
        RectTransformSceneTest::SetUp();
        gFakeSprite = FakeSprite();
        gManagedCalls.clear();
        gLastManagedArgument = nullptr;
        SetISpriteLayoutQuery(&gFakeSpriteQuery);
        SetIRectTransformManagedCall(&gRecordingManagedCall);
    }
    void TearDown() override
    {
        // The hooks are cleared before the base class releases the scene, so nothing that happens
        // during the release reaches the fakes through them.
        SetISpriteLayoutQuery(nullptr);
        SetIRectTransformManagedCall(nullptr);
        if (m_ScriptManager != nullptr)
        {
            // The slot is emptied first, because the manager table would otherwise still point at
            // a destroyed object.
            SetManagerInSlot(kMonoManagerSlot, nullptr);
            DestroyObject(m_ScriptManager);
        }
        RectTransformSceneTest::TearDown();
    }

    RectTransform& MakeRectWithSpriteRenderer()
    {
        RectTransform& rect = MakeRect("sprite");
        Component* renderer = ObjectCast<Component>(CreateObjectOfClass(kClassSpriteRenderer, 0, kMemBaseObject, kCreateObjectDefault));
        rect.GetGameObject().AttachComponent(*renderer);
        return rect;
    }

    // Call it once per test at most: TearDown destroys just the object stored in m_ScriptManager.
    void StartScriptManager()
    {
        m_ScriptManager = static_cast<GameManager*>(CreateObjectOfClass(kClassMonoManager, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInSlot(kMonoManagerSlot, m_ScriptManager);
    }

    // The sprite is global, so whichever renderer the query is asked about gets this one. AABB
    // takes centre and extent, not minimum and maximum.
    static void GiveSprite(Rectf rect, float pixelsToUnits, AABB bounds)
    {
        gFakeSprite.hasSprite = true;
        gFakeSprite.facts.rect = rect;
        gFakeSprite.facts.pixelsToUnits = pixelsToUnits;
        gFakeSprite.facts.boundsAtZeroPivot = bounds;
    }


private:
    GameManager* m_ScriptManager = nullptr;
};

TEST_F(RectTransformContextTest, WithoutSpriteRendererTheLayoutStays)
{
    RectTransform& rect = MakeRect("plain");
    // A sprite is on offer here, so the unchanged default layout shows that the missing renderer
    // decides.
    GiveSprite(Rectf(0.0f, 0.0f, 64.0f, 64.0f), 32.0f, AABB(Vector3f::zero, Vector3f(1.0f, 1.0f, 0.0f)));
    rect.ResetFromContext();
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(100.0f, 100.0f));
    EXPECT_EQ(rect.GetPivot(), Vector2f(0.5f, 0.5f));
}

TEST_F(RectTransformContextTest, SpriteRendererWithoutSpriteGivesUnitSize)
{
    RectTransform& rect = MakeRectWithSpriteRenderer();
    rect.ResetFromContext();
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(1.0f, 1.0f));

    // Without the graphics layer's query no renderer has a sprite.
    SetISpriteLayoutQuery(nullptr);
    // Moves the size away from the 1 × 1 of the first half, so the last check can pass only if the
    // second ResetFromContext writes it again.
    rect.SetSizeDelta(Vector2f(5.0f, 5.0f));
    rect.ResetFromContext();
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(1.0f, 1.0f));
}

TEST_F(RectTransformContextTest, SpriteGivesSizeInUnitsAndPivotAtItsOrigin)
{
    RectTransform& rect = MakeRectWithSpriteRenderer();
    // 200 × 100 pixels at 100 per unit: 2 × 1 units; bounds from (-0.5, -0.25) to (1.5, 0.75).
    GiveSprite(Rectf(10.0f, 20.0f, 200.0f, 100.0f), 100.0f, AABB(Vector3f(0.5f, 0.25f, 0.0f), Vector3f(1.0f, 0.5f, 0.0f)));
    rect.ResetFromContext();
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(2.0f, 1.0f));
    // The origin lies 0.5 right of the left edge at -0.5, and 0.5 / 2 = 0.25; vertically 0.25 / 1
    // = 0.25. The sprite rectangle's own offset (10, 20) has no part in it.
    EXPECT_EQ(rect.GetPivot(), Vector2f(0.25f, 0.25f));
}

TEST_F(RectTransformContextTest, ZeroSizedSpriteLeavesThePivot)
{
    RectTransform& rect = MakeRectWithSpriteRenderer();
    // The height still gives 50 / 100 = 0.5 units, but bounds without extent offer nothing to
    // divide by for a pivot, so the default 0.5 has to survive.
    GiveSprite(Rectf(0.0f, 0.0f, 0.0f, 50.0f), 100.0f, AABB(Vector3f::zero, Vector3f::zero));
    rect.ResetFromContext();
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(0.0f, 0.5f));
    EXPECT_EQ(rect.GetPivot(), Vector2f(0.5f, 0.5f));
}

// A stored pixels-to-units of zero would divide into infinite sizes and NaN pivots.
TEST_F(RectTransformContextTest, ZeroPixelsToUnitsStoresNoNonFiniteLayout)
{
    struct Row
    {
        const char* what;
        Rectf spriteRect;
    };
    const Row rows[] = {
        {"sized sprite", Rectf(0.0f, 0.0f, 64.0f, 32.0f)},
        {"empty sprite", Rectf(0.0f, 0.0f, 0.0f, 0.0f)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        RectTransform& rect = MakeRectWithSpriteRenderer();
        const float infinity = INFINITY;
        // 64 / 0 is infinite and 0 / 0 is NaN, which is why there is a sized row and an empty one.
        // Both must leave the defaults from MakeRect in place.
        GiveSprite(row.spriteRect, 0.0f, AABB(Vector3f(infinity, infinity, 0.0f), Vector3f(infinity, infinity, 0.0f)));
        rect.ResetFromContext();
        EXPECT_EQ(rect.GetSizeDelta(), Vector2f(100.0f, 100.0f));
        EXPECT_EQ(rect.GetPivot(), Vector2f(0.5f, 0.5f));
        // The rectangle is computed from the stored layout, so it would expose an infinity or NaN
        // that had slipped in there.
        const Rectf computed = rect.GetRect();
        EXPECT_TRUE(std::isfinite(computed.x) && std::isfinite(computed.y) && std::isfinite(computed.width) &&
                    std::isfinite(computed.height));
    }
}

TEST_F(RectTransformContextTest, ReapplyDrivenPropertiesNeedsTheScriptManager)
{
    RectTransform& rect = MakeRect("rect");
    rect.AwakeAfterLoad(kAwakeCreatedFromCode);
    rect.Deactivate(kDeactivateNormal);
    // The recorder is installed all along, so an empty list means that the calls were held back
    // for want of a manager in the slot.
    EXPECT_TRUE(gManagedCalls.empty());

    StartScriptManager();
    rect.AwakeAfterLoad(kAwakeCreatedFromCode);
    rect.Deactivate(kDeactivateDestroyComponent);
    const std::string expected = "OrlenEngine.dll OrlenEngine.RectTransform::SendReapplyDrivenProperties";
    // One awake and one deactivation give two identical entries; the earlier pair without a
    // manager is not made up for later.
    EXPECT_EQ(gManagedCalls, (std::vector<std::string>{expected, expected}));
    EXPECT_EQ(gLastManagedArgument, &rect);
}
} // namespace
