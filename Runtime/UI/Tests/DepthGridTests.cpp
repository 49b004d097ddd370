#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>
#include "Runtime/Testing/Foundation/StepGrowth.h"
#include "Runtime/UI/CanvasBatchBuild.h"
#include "Runtime/UI/Tests/FlatInstructions.h"

// The depth grid must give every flat graphic the depth a scan of everything placed in the cells
// it covers gives (the deepest rectangle it overlaps, the first placed of those as deep, and one
// more when the two cannot share a draw), so batches, draw order and pixels stay as they were, at
// a cost that does not grow with what lies beneath: a stack of graphics on one spot is common.
namespace UI
{
namespace
{
// The plain form: each cell holds its rectangles in the order placed and a look-up tests them all.
class FullScanGrid
{
public:
    void Reset(int32_t baseDepth)
    {
        m_Cells.clear();
        m_BaseDepth = baseDepth;
    }

    int32_t ComputeInstructionDepth(const RenderInstruction& instruction, const RenderInstruction* instructions)
    {
        const int32_t firstX = static_cast<int32_t>(std::floor(instruction.overlap.a.x / DepthGrid::kCellSize));
        const int32_t endX = static_cast<int32_t>(std::ceil(instruction.overlap.b.x / DepthGrid::kCellSize));
        const int32_t firstY = static_cast<int32_t>(std::floor(instruction.overlap.a.y / DepthGrid::kCellSize));
        const int32_t endY = static_cast<int32_t>(std::ceil(instruction.overlap.b.y / DepthGrid::kCellSize));
        std::vector<Cell*> covered;
        for (int32_t x = firstX; x < endX; ++x)
            for (int32_t y = firstY; y < endY; ++y)
                covered.push_back(&m_Cells[Key(x, y)]);
        int32_t depth = 0;
        for (const Cell* cell : covered)
        {
            int found = -1;
            for (size_t i = 0; i < cell->size(); ++i)
            {
                ++m_RectangleTests;
                if ((*cell)[i].rectangle.OverlappedBy(instruction.overlap) &&
                    (found < 0 || (*cell)[i].record.depth > (*cell)[size_t(found)].record.depth))
                    found = static_cast<int>(i);
            }
            if (found < 0)
                continue;
            const CanvasSortRecord& record = (*cell)[size_t(found)].record;
            depth = std::max(depth, CanBatchTogether(instructions[record.instruction], instruction) ? record.depth : record.depth + 1);
        }
        const CanvasSortRecord record{instruction.index, depth, instruction.material, instruction.texture};
        for (Cell* cell : covered)
            cell->push_back({instruction.overlap, record});
        return m_BaseDepth + depth;
    }

    uint64_t GetRectangleTestCount() const { return m_RectangleTests; }

private:
    struct Placed
    {
        CanvasOverlapVectors rectangle;
        CanvasSortRecord record;
    };
    using Cell = std::vector<Placed>;
    static uint64_t Key(int32_t x, int32_t y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }
    std::unordered_map<uint64_t, Cell> m_Cells;
    int32_t m_BaseDepth = 0;
    uint64_t m_RectangleTests = 0;
};

// The depth of each instruction placed in order on a fresh grid, and the tests the grid made.
template <class Grid>
std::vector<int32_t> PlaceAll(Grid& grid, const std::vector<RenderInstruction>& instructions)
{
    grid.Reset(0);
    std::vector<int32_t> depths;
    for (const RenderInstruction& instruction : instructions)
        depths.push_back(grid.ComputeInstructionDepth(instruction, instructions.data()));
    return depths;
}

struct StackShape
{
    const char* name;
    // The i-th graphic of the shape.
    RenderInstruction (*graphic)(int i);
};

const StackShape kStackShapes[] = {
    {"one material on one spot", [](int i) { return FlatInstruction(i, 0, 0, 300, 20, 1); }},
    {"two materials in turn on one spot", [](int i) { return FlatInstruction(i, 0, 0, 300, 20, 1 + i % 2); }},
    {"toggles on one spot: a box, a mark of another texture, a label of another material",
     [](int i) {
         switch (i % 3)
         {
         case 0: return FlatInstruction(i, 0, 0, 20, 20, 1, 1);
         case 1: return FlatInstruction(i, 2, 2, 18, 18, 1, 2);
         default: return FlatInstruction(i, 25, 0, 160, 20, 2, 3);
         }
     }},
    {"a stack of images, each a little off the one before", [](int i) {
         return FlatInstruction(i, 0.01f * float(i), 0, 100 + 0.01f * float(i), 100, 1, uint32_t(i % 4));
     }},
    {"a list of items, each under the one before", [](int i) { return FlatInstruction(i, 0, 20.0f * float(i), 300, 20.0f * float(i + 1), 1); }},
    {"a row of images, each over its neighbours", [](int i) { return FlatInstruction(i, 10.0f * float(i), 0, 10.0f * float(i) + 50, 50, 1 + i % 2); }},
};

std::vector<RenderInstruction> MakeShape(const StackShape& shape, int count)
{
    std::vector<RenderInstruction> instructions;
    for (int i = 0; i < count; ++i)
        instructions.push_back(shape.graphic(i));
    return instructions;
}
} // namespace

TEST(DepthGrid, AStackOfGraphicsCostsTestsLinearInTheGraphics)
{
    constexpr int kCount = 600;
    for (const StackShape& shape : kStackShapes)
    {
        uint64_t tests[2] = {};
        for (int doubling = 0; doubling < 2; ++doubling)
        {
            const std::vector<RenderInstruction> instructions = MakeShape(shape, kCount << doubling);
            DepthGrid grid;
            FullScanGrid fullScan;
            EXPECT_EQ(PlaceAll(grid, instructions), PlaceAll(fullScan, instructions)) << shape.name;
            tests[doubling] = grid.GetRectangleTestCount();
        }
        SCOPED_TRACE(shape.name);
        ExpectStepsGrowLinearly(tests[0], tests[1], kCount, "graphics", "rectangle tests");
    }
}

TEST(DepthGrid, RandomPilesGetTheDepthsOfTheFullScanInFewerTests)
{
    struct PileCase
    {
        const char* name;
        float area; // the side of the square the rectangles lie in
        float largest; // the largest side of a rectangle
        bool piled; // most rectangles overlap many placed before them
    };
    const PileCase cases[] = {
        {"on one spot", 40.0f, 30.0f, true},
        {"over a few cells", 300.0f, 200.0f, true},
        {"scattered small", 1000.0f, 60.0f, false},
        {"lines and points", 250.0f, 0.0f, false},
    };
    std::mt19937 random(20260101u);
    for (const PileCase& c : cases)
    {
        uint64_t gridTests = 0, fullScanTests = 0;
        for (int scene = 0; scene < 40; ++scene)
        {
            std::uniform_real_distribution<float> place(-c.area / 2, c.area);
            std::uniform_real_distribution<float> side(0.0f, c.largest);
            std::uniform_int_distribution<int> pick(0, 11);
            std::vector<RenderInstruction> instructions;
            for (int i = 0; i < 300; ++i)
            {
                const float x = place(random), y = place(random);
                // Whole coordinates now and then, so that edges meet and cell borders are hit.
                const bool snapped = pick(random) < 4;
                const float minX = snapped ? std::round(x / 10) * 10 : x, minY = snapped ? std::round(y / 10) * 10 : y;
                const float w = c.largest == 0.0f ? (pick(random) < 6 ? 0.0f : 30.0f) : side(random);
                const float h = c.largest == 0.0f ? (pick(random) < 6 ? 30.0f : 0.0f) : side(random);
                RenderInstruction instruction = FlatInstruction(i, minX, minY, minX + (snapped ? std::round(w) : w),
                                                        minY + (snapped ? std::round(h) : h), 1 + pick(random) % 3,
                                                        uint32_t(pick(random) % 2));
                instruction.clipping = pick(random) < 3;
                instruction.clipRect = pick(random) < 6 ? Rectf(0, 0, 100, 100) : Rectf(0, 0, 50, 100);
                instruction.alphaTexture = pick(random) == 0;
                instructions.push_back(instruction);
            }
            DepthGrid grid;
            FullScanGrid fullScan;
            // Started over partway, above the depths so far, as a raised graphic does.
            grid.Reset(0);
            fullScan.Reset(0);
            std::vector<int32_t> depths, fullScanDepths;
            for (size_t i = 0; i < instructions.size(); ++i)
            {
                if (i == 200)
                {
                    grid.Reset(1000);
                    fullScan.Reset(1000);
                }
                depths.push_back(grid.ComputeInstructionDepth(instructions[i], instructions.data()));
                fullScanDepths.push_back(fullScan.ComputeInstructionDepth(instructions[i], instructions.data()));
            }
            ASSERT_EQ(depths, fullScanDepths) << c.name << ", scene " << scene;
            gridTests += grid.GetRectangleTestCount();
            fullScanTests += fullScan.GetRectangleTestCount();
        }
        // Apart, the look-ups test as many as the full scan, and leaving rectangles out costs a
        // test more for each one placed in a cell that holds others.
        EXPECT_LE(gridTests, 2 * fullScanTests) << c.name;
        if (c.piled)
        {
            EXPECT_LT(gridTests, fullScanTests / 2) << c.name;
        }
    }
}
} // namespace UI
