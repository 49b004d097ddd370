#include <algorithm>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Testing/Foundation/StepGrowth.h"
#include "Runtime/UI/CanvasWalkSteps.h"
#include "Runtime/UI/Tests/UISceneTestSupport.h"

// Thousands of overlay canvases at the root, as stored data may hold them, coming in any order of
// their sorting orders, with a world canvas among them now and then. Listing them, reading the list,
// and taking some out and listing more must cost the registry steps linear in the canvases (give or
// take a logarithm): no search from the front and no renumbering of the canvases after it for each
// one. The list must come out as listing them one by one always placed them: an overlay before the
// first canvas sorting after it (after those sorting with it), any other canvas last.
namespace UI
{
namespace
{
struct OverlayOrderShape
{
    const char* name;
    // The sorting order of the i-th canvas of count.
    int (*order)(int i, int count);
};

const OverlayOrderShape kOverlayOrderShapes[] = {
    {"falling", [](int i, int count) { return count - i; }},
    {"rising", [](int i, int) { return i; }},
    {"falling in threes", [](int i, int count) { return (count - i) / 3; }},
    {"zigzag", [](int i, int) { return i % 2 != 0 ? i : -i; }},
    {"all equal", [](int, int) { return 7; }},
};

enum ListingPhase
{
    kOverlayList,
    kOverlayRead,
    kOverlayTakeOutAndListMore,
    kListingPhaseCount,
};
const char* const kListingPhaseNames[kListingPhaseCount] = {"each activated", "the list read",
                                                            "every fifth deactivated, half as many more activated"};

// Every seventh canvas is a world canvas, which always goes last.
bool IsWorldCanvas(int i)
{
    return i % 7 == 3;
}

class OverlayCanvasListingTest : public UISceneTest
{
protected:
    // What listing the canvas one by one does, on a plain list.
    void ListInModel(Canvas& canvas)
    {
        if (canvas.GetRenderMode() != kScreenSpaceOverlay)
        {
            m_Model.push_back(&canvas);
            return;
        }
        const auto after = std::find_if(m_Model.begin(), m_Model.end(),
                                        [&canvas](const Canvas* listed) { return listed->GetSortingOrder() > canvas.GetSortingOrder(); });
        m_Model.insert(after, &canvas);
    }

    // Made with its order, not yet active, as a load leaves it (the sort that setting its order
    // asks for is done before any is listed).
    GameObject& MakeRootCanvas(int i, int order)
    {
        GameObject& gameObject = m_Scene->Create(("Canvas" + std::to_string(i)).c_str(), nullptr, false);
        SceneBuilder::ReplaceTransformByRect(gameObject).Reset();
        Canvas& canvas = Add<Canvas>(gameObject);
        canvas.SetRenderMode(IsWorldCanvas(i) ? kWorldSpace : kScreenSpaceOverlay);
        canvas.SetSortingOrder(order);
        return gameObject;
    }

    void Activate(GameObject& gameObject)
    {
        gameObject.Activate();
        ListInModel(*static_cast<Canvas*>(gameObject.FindComponentByExactClass(Canvas::kClassID)));
    }

    size_t CountPlacesNotAsModelled() const
    {
        const std::vector<Canvas*>& listed = GetCanvasRegistryPtr()->GetCanvases();
        EXPECT_EQ(listed.size(), m_Model.size());
        size_t wrong = 0;
        for (size_t i = 0; i < std::min(listed.size(), m_Model.size()); ++i)
        {
            wrong += listed[i] != m_Model[i] ? 1 : 0;
            wrong += m_Model[i]->GetRenderOrder() != int(i) ? 1 : 0;
        }
        return wrong;
    }

    std::vector<uint64_t> MeasurePhases(const OverlayOrderShape& shape, int count)
    {
        m_Scene = std::make_unique<SceneBuilder>();
        m_Model.clear();
        std::vector<uint64_t> steps(kListingPhaseCount);
        const auto measure = [&steps](ListingPhase phase, auto&& body) {
            const uint64_t before = GetCanvasWalkStepCount();
            body();
            steps[phase] = GetCanvasWalkStepCount() - before;
        };
        std::vector<GameObject*> canvases;
        for (int i = 0; i < count + count / 2; ++i)
            canvases.push_back(&MakeRootCanvas(i, shape.order(i < count ? i : i - count / 2, count)));
        GetCanvasRegistryPtr()->GetCanvases();
        measure(kOverlayList, [&] {
            for (int i = 0; i < count; ++i)
                Activate(*canvases[size_t(i)]);
        });
        measure(kOverlayRead, [&] { GetCanvasRegistryPtr()->GetCanvases(); });
        EXPECT_EQ(CountPlacesNotAsModelled(), 0u) << "after listing " << count;
        measure(kOverlayTakeOutAndListMore, [&] {
            for (int i = 0; i < count; i += 5)
            {
                canvases[size_t(i)]->Deactivate(kDeactivateNormal);
                m_Model.erase(std::find(m_Model.begin(), m_Model.end(),
                                        static_cast<Canvas*>(canvases[size_t(i)]->FindComponentByExactClass(Canvas::kClassID))));
            }
            for (int i = count; i < count + count / 2; ++i)
            {
                Activate(*canvases[size_t(i)]);
                // One taken out while others wait to be placed.
                if (i == count + count / 4)
                {
                    canvases[1]->Deactivate(kDeactivateNormal);
                    m_Model.erase(std::find(m_Model.begin(), m_Model.end(),
                                            static_cast<Canvas*>(canvases[1]->FindComponentByExactClass(Canvas::kClassID))));
                }
            }
            GetCanvasRegistryPtr()->GetCanvases();
        });
        EXPECT_EQ(CountPlacesNotAsModelled(), 0u) << "after taking out and listing more";
        return steps;
    }

    std::vector<Canvas*> m_Model;
};
} // namespace

TEST_F(OverlayCanvasListingTest, ListingRootCanvasesInAnyOrderCostsStepsLinearInThemAndPlacesEachAsOneByOne)
{
    constexpr int kCount = 2000;
    for (const OverlayOrderShape& shape : kOverlayOrderShapes)
    {
        SCOPED_TRACE(shape.name);
        const std::vector<uint64_t> single = MeasurePhases(shape, kCount);
        const std::vector<uint64_t> twice = MeasurePhases(shape, 2 * kCount);
        for (int phase = 0; phase < kListingPhaseCount; ++phase)
        {
            SCOPED_TRACE(kListingPhaseNames[phase]);
            ExpectStepsGrowLinearly(single[size_t(phase)], twice[size_t(phase)], kCount, "canvases");
        }
    }
}
} // namespace UI
