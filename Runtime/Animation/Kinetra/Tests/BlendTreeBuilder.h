/*
 * Turns plain lists written in a test into the pointer-linked records that EvaluateBlendTree and
 * ValidateBlendTree read. Adding a node returns its index, Children links such indices afterwards,
 * and Tree gathers the nodes into one BlendTreeData. The records point into the builder's own
 * containers, so the builder must outlive the tree reference it hands out. The order of children
 * matters: child i goes with threshold, position or parameter i.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>
#include "Runtime/Animation/Kinetra/BlendTree.h"
#include "Runtime/Animation/Kinetra/ControllerBuilder.h"

// A blend tree over storage this object owns, open to damage by tests (the library's builder makes
// sound trees only). Nodes are added parent first; an inner node's children are named once they
// exist. 2-D nodes get their pair data as the library computes it and every other child as
// neighbours.
class BlendTreeBuilder
{
public:
    BlendTreeBuilder() = default;
    // A copy's records would not lead to the copy's own containers, so copying is disabled.
    BlendTreeBuilder(const BlendTreeBuilder&) = delete;
    BlendTreeBuilder& operator=(const BlendTreeBuilder&) = delete;

    // The node keeps its default kind, which is what makes it a leaf; the adders for inner nodes
    // set one.
    uint32_t Leaf(uint32_t clip, float durationFactor = 1.0f, bool mirror = false, uint32_t cycleOffset = 0)
    {
        kinetra::BlendNode& node = Add();
        node.clipIndex = clip;
        node.durationFactor = durationFactor;
        node.mirror = mirror;
        node.cycleOffset = cycleOffset;
        return Last();
    }
    uint32_t Linear1D(uint32_t parameter, std::vector<float> thresholds)
    {
        kinetra::BlendNode& node = Add();
        node.kind = kinetra::kLinear1D;
        node.firstParameterID = parameter;
        // The pointer is taken from the stored vector, not from the argument, which is gone once
        // the call returns.
        std::vector<float>& stored = m_Floats.emplace_back(std::move(thresholds));
        kinetra::Blend1DData& data = m_1D.emplace_back();
        data.thresholdCount = static_cast<uint32_t>(stored.size());
        data.thresholds.Set(stored.data());
        node.blend1D.Set(&data);
        return Last();
    }
    uint32_t Blend2D(uint32_t kind, uint32_t x, uint32_t y, const std::vector<std::pair<float, float>>& positions)
    {
        kinetra::BlendNode& node = Add();
        node.kind = kind;
        node.firstParameterID = x;
        node.secondParameterID = y;
        const uint32_t n = static_cast<uint32_t>(positions.size());
        // All four references stay in use while more vectors are appended. That works because a
        // deque's emplace_back leaves references to existing elements valid; a vector of vectors
        // could move them.
        std::vector<float>& points = m_Floats.emplace_back();
        std::vector<float>& magnitudes = m_Floats.emplace_back();
        // Every ordered pair of children has a two-float vector and one scale, so three positions
        // need 18 and 9 floats.
        std::vector<float>& pairs = m_Floats.emplace_back(2 * n * n, 0.0f);
        std::vector<float>& scales = m_Floats.emplace_back(n * n, 0.0f);
        for (const auto& [px, py] : positions)
        {
            points.insert(points.end(), {px, py});
            magnitudes.push_back(std::hypot(px, py));
        }
        kinetra::ComputeBlend2DPairData(kind, points.data(), n, pairs.data(), scales.data());
        std::vector<kinetra::BlendNeighbours>& lists = m_Lists.emplace_back(n);
        for (uint32_t i = 0; i < n; ++i)
        {
            // Child i lists every index but its own: with three children, list 1 is {0, 2}.
            std::vector<uint32_t>& others = m_Indices.emplace_back();
            for (uint32_t j = 0; j < n; ++j)
                if (j != i)
                    others.push_back(j);
            lists[i].count = static_cast<uint32_t>(others.size());
            lists[i].children.Set(others.data());
        }
        kinetra::Blend2DData& data = m_2D.emplace_back();
        data.childCount = n;
        // Counts points, not floats: the array behind it holds 2 * n values. The pair vector count
        // works the same way.
        data.positionCount = n;
        data.positions.Set(points.data());
        data.magnitudeCount = n;
        data.magnitudes.Set(magnitudes.data());
        data.pairVectorCount = n * n;
        data.pairVectors.Set(pairs.data());
        data.pairScaleCount = n * n;
        data.pairScales.Set(scales.data());
        data.neighbourListCount = n;
        data.neighbours.Set(lists.data());
        node.blend2D.Set(&data);
        return Last();
    }
    uint32_t Direct(std::vector<uint32_t> parameters, bool normalize)
    {
        kinetra::BlendNode& node = Add();
        node.kind = kinetra::kDirectWeights;
        std::vector<uint32_t>& stored = m_Indices.emplace_back(std::move(parameters));
        kinetra::BlendDirectData& data = m_Direct.emplace_back();
        data.count = static_cast<uint32_t>(stored.size());
        data.parameterIDs.Set(stored.data());
        data.normalize = normalize;
        node.blendDirect.Set(&data);
        return Last();
    }
    // Indices are stored unchecked, so a test can link a child that does not exist. The parent
    // must have been added already. A second call for the same parent replaces its list.
    void Children(uint32_t parent, std::vector<uint32_t> children)
    {
        std::vector<uint32_t>& stored = m_Indices.emplace_back(std::move(children));
        m_Nodes[parent].childCount = static_cast<uint32_t>(stored.size());
        m_Nodes[parent].children.Set(stored.data());
    }

    kinetra::BlendNode& Node(uint32_t index) { return m_Nodes[index]; }
    const kinetra::BlendTreeData& Tree()
    {
        // The pointer table is rebuilt at every call, so nodes added since the last one are
        // included. It gets its full size before any entry is set, so no entry moves afterwards.
        m_NodePointers.assign(m_Nodes.size(), {});
        for (size_t i = 0; i < m_Nodes.size(); ++i)
            m_NodePointers[i].Set(&m_Nodes[i]);
        m_Tree.nodeCount = static_cast<uint32_t>(m_Nodes.size());
        m_Tree.nodes.Set(m_NodePointers.empty() ? nullptr : m_NodePointers.data());
        return m_Tree;
    }

private:
    kinetra::BlendNode& Add() { return m_Nodes.emplace_back(); }
    uint32_t Last() const { return static_cast<uint32_t>(m_Nodes.size()) - 1; }

    // Deques keep nodes, vectors and data records at fixed addresses while the tree grows, which
    // the pointers between them and the references returned by Node depend on.
    std::deque<kinetra::BlendNode> m_Nodes;
    std::deque<std::vector<float>> m_Floats;
    std::deque<std::vector<uint32_t>> m_Indices;
    std::deque<std::vector<kinetra::BlendNeighbours>> m_Lists;
    std::deque<kinetra::Blend1DData> m_1D;
    std::deque<kinetra::Blend2DData> m_2D;
    std::deque<kinetra::BlendDirectData> m_Direct;
    std::vector<kinetra::OffsetPtr<kinetra::BlendNode>> m_NodePointers;
    kinetra::BlendTreeData m_Tree;
};
