/*
 * Runs custom renderers in step with a loop's own drawing: RunUpTo is called with rising queues
 * and RunRemaining finishes the range. The iterator kept between calls makes an entry run once per
 * instance.
 */
#pragma once
#include <map>
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

// Runs the registry's custom renderers of the loop's range, in ascending queue order, up to a queue.
class RenderLoopCustomRenderers
{
public:
    RenderLoopCustomRenderers(const RenderLoop& loop)
        : m_Registry(loop.suppressCustomRenderers ? nullptr : GetCameraRegistryPtr()), m_Results(loop.cullResults),
          m_Start(loop.queueStart), m_End(loop.queueEnd)
    {
        // Stays unset without a registry, so RunUpTo must test the registry before touching it.
        if (m_Registry != nullptr)
            m_Next = m_Registry->GetCustomRenderers().lower_bound(m_Start);
    }
    void RunUpTo(int queue)
    {
        if (m_Registry == nullptr)
            return;
        const auto& renderers = m_Registry->GetCustomRenderers();
        while (m_Next != renderers.end() && m_Next->first < m_End && m_Next->first <= queue)
        {
            // The iterator advances after this call, so a renderer must not erase its own registry
            // entry while rendering.
            m_Next->second->Render(m_Results, Pipeform::GetGlobalShaderState());
            ++m_Next;
        }
    }
    void RunRemaining() { RunUpTo(m_End); }

private:
    CameraRegistry* m_Registry;
    const CullResults* m_Results;
    int m_Start;
    int m_End;
    std::multimap<int, Renderable*>::const_iterator m_Next;
};
