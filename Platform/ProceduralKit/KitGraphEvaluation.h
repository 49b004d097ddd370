#pragma once
#include <cstdint>
#include <vector>
#include "Platform/ProceduralKit/KitPackage.h"

// The value an input of one graph instance holds: floats for the float types, integers for the
// integer types, pixels for an image (RGBA8, rows top first).
struct KitInputValue
{
    uint32_t type = 0;
    float floats[4] = {};
    int32_t integers[4] = {};
    std::vector<uint8_t> image;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;

    // A component as a node parameter: integers widened to float.
    float Component(int component) const;
    void SetDefault(const KitGraphInput& input);
};

// A node's result: four floats (R, G, B, A) per pixel, rows top first.
struct KitImagePlane
{
    int width = 0;
    int height = 0;
    std::vector<float> rgba;
};

// Computes nodes of one graph for one set of input values; each node at most once.
class KitGraphEvaluator
{
public:
    // values: one per graph input, in the graph's input order.
    KitGraphEvaluator(const KitGraph& graph, const std::vector<KitInputValue>& values);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    const KitImagePlane& Evaluate(uint32_t node);

private:
    float Parameter(const KitNode& node, uint32_t index) const;
    const KitInputValue* FindValue(uint32_t uid) const;
    void Compute(const KitNode& node, KitImagePlane& plane);

    const KitGraph& m_Graph;
    const std::vector<KitInputValue>& m_Values;
    int m_Width = 0;
    int m_Height = 0;
    int32_t m_Seed = 0;
    std::vector<KitImagePlane> m_Planes;
    std::vector<bool> m_Done;
};

// A float as an integer, truncated toward zero; NaN gives 0 and values beyond the range its ends.
int32_t KitTruncateToInt(float value);

// The noise lattice's value at a cell, in [0, 1].
float KitLatticeValue(uint32_t x, uint32_t y, uint32_t octave, int32_t seed);
