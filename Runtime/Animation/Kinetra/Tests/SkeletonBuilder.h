#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>
#include "Runtime/Animation/Kinetra/Skeleton.h"

// A skeleton over arrays this object owns: parents in node order, node i's ID 1000 + i unless set,
// joint frames added per node.
class SkeletonBuilder
{
public:
    explicit SkeletonBuilder(std::initializer_list<int32_t> parents)
    {
        for (int32_t parent : parents)
            AddNode(parent);
        Link();
    }
    SkeletonBuilder(const SkeletonBuilder&) = delete;
    SkeletonBuilder& operator=(const SkeletonBuilder&) = delete;

    // A node under parent (-1 for a root) after the others; returns its index.
    int32_t AddNode(int32_t parent)
    {
        m_Nodes.push_back({parent, -1});
        m_IDs.push_back(1000u + static_cast<uint32_t>(m_IDs.size()));
        Link();
        return static_cast<int32_t>(m_Nodes.size()) - 1;
    }
    SkeletonBuilder& ID(int32_t node, uint32_t id)
    {
        m_IDs[node] = id;
        return *this;
    }
    SkeletonBuilder& Axes(int32_t node, const kinetra::JointAxes& axes)
    {
        m_Nodes[node].axesIndex = static_cast<int32_t>(m_Axes.size());
        m_Axes.push_back(axes);
        Link();
        return *this;
    }

    // The joint frame of a node given one.
    kinetra::JointAxes& AxesOf(int32_t node) { return m_Axes[m_Nodes[node].axesIndex]; }

    const kinetra::Skeleton& Get() const { return m_Skeleton; }
    operator const kinetra::Skeleton&() const { return m_Skeleton; }

private:
    void Link()
    {
        m_Skeleton.nodeCount = static_cast<uint32_t>(m_Nodes.size());
        m_Skeleton.nodes.Set(m_Nodes.empty() ? nullptr : m_Nodes.data());
        m_Skeleton.nodeIDs.Set(m_IDs.empty() ? nullptr : m_IDs.data());
        m_Skeleton.axesCount = static_cast<uint32_t>(m_Axes.size());
        m_Skeleton.axes.Set(m_Axes.empty() ? nullptr : m_Axes.data());
    }

    std::vector<kinetra::SkeletonNode> m_Nodes;
    std::vector<uint32_t> m_IDs;
    std::vector<kinetra::JointAxes> m_Axes;
    kinetra::Skeleton m_Skeleton;
};
