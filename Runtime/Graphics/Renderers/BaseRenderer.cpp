/*
 * Frees the owned property block and refreshes the cached transform and bounds on demand.
 */
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyBlock.h"

BaseRenderer::~BaseRenderer()
{
    ORLEN_DELETE(m_CustomProperties, kMemRenderer);
}

const TransformInfo& BaseRenderer::RefreshTransformInfo()
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        UpdateTransformInfo();
        // Cleared only after the update, so UpdateTransformInfo can still see which flag was set.
        m_TransformDirty = 0;
        m_BoundsDirty = 0;
    }
    return m_TransformInfo;
}

void BaseRenderer::GetWorldAABB(AABB& out)
{
    out = RefreshTransformInfo().worldAABB;
}
