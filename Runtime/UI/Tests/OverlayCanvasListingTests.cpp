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
    kOverlaySetOrderWhileWaiting,
    kListingPhaseCount,
};
const char* const kListingPhaseNames[kListingPhaseCount] = {"each activated", "the list read",
                                                            "every fifth deactivated, half as many more activated",
                                                            "a listed canvas's order set while more wait"};
constexpr int kLateCanvases = 10;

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

    // What the sort a set order asks for does: the overlays take the overlays' places in the list,
    // in sorting order, equal orders in the order they were.
    void SortModel()
    {
        std::vector<size_t> places;
        std::vector<Canvas*> overlays;
        for (size_t i = 0; i < m_Model.size(); ++i)
        {
            if (m_Model[i]->GetRenderMode() == kScreenSpaceOverlay)
            {
                places.push_back(i);
                overlays.push_back(m_Model[i]);
            }
        }
        std::stable_sort(overlays.begin(), overlays.end(),
                         [](const Canvas* a, const Canvas* b) { return a->GetSortingOrder() < b->GetSortingOrder(); });
        for (size_t i = 0; i < places.size(); ++i)
            m_Model[places[i]] = overlays[i];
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
        for (int i = 0; i < kLateCanvases; ++i)
            canvases.push_back(&MakeRootCanvas(count + count / 2 + i, shape.order(count - 1 - i, count)));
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
        measure(kOverlaySetOrderWhileWaiting, [&] {
            for (int i = 0; i < kLateCanvases; ++i)
                Activate(*canvases[size_t(count + count / 2 + i)]);
            // Placed where they waited to go, among the orders as they were; then sorted anew.
            auto& listed = *static_cast<Canvas*>(canvases[2]->FindComponentByExactClass(Canvas::kClassID));
            listed.SetSortingOrder(shape.order(count / 2, count));
            SortModel();
            GetCanvasRegistryPtr()->GetCanvases();
        });
        EXPECT_EQ(CountPlacesNotAsModelled(), 0u) << "after an order was set while canvases waited";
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
    // An overlay placed before a world canvas sorting after it keeps that place when the world
    // canvas's order then drops below its own (no sort is asked for a world canvas).
    m_Scene = std::make_unique<SceneBuilder>();
    m_Model.clear();
    GameObject& overlay = MakeRootCanvas(0, 5);
    GameObject& world = MakeRootCanvas(3, 10);
    GameObject& waiting = MakeRootCanvas(1, 7);
    GetCanvasRegistryPtr()->GetCanvases();
    for (GameObject* gameObject : {&overlay, &world, &waiting})
        Activate(*gameObject);
    static_cast<Canvas*>(world.FindComponentByExactClass(Canvas::kClassID))->SetSortingOrder(0);
    EXPECT_EQ(CountPlacesNotAsModelled(), 0u) << "a world canvas's order set while an overlay waited";

    // An overlay that waits to go before the canvas sorting after it keeps its place before the
    // world canvas after that one when that canvas is then taken out.
    m_Scene = std::make_unique<SceneBuilder>();
    m_Model.clear();
    GameObject& after = MakeRootCanvas(0, 10);
    GameObject& worldAfter = MakeRootCanvas(3, 3);
    GameObject& before = MakeRootCanvas(1, 5);
    GetCanvasRegistryPtr()->GetCanvases();
    for (GameObject* gameObject : {&after, &worldAfter, &before})
        Activate(*gameObject);
    after.Deactivate(kDeactivateNormal);
    m_Model.erase(std::find(m_Model.begin(), m_Model.end(), static_cast<Canvas*>(after.FindComponentByExactClass(Canvas::kClassID))));
    EXPECT_EQ(CountPlacesNotAsModelled(), 0u) << "a canvas taken out while an overlay waited before it";
}
} // namespace UI
