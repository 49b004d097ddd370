#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"

class ChannelBindingMap;
class Mesh;
namespace Pipeform
{
class PropertySheet;
}

// Draws and clears that need the current camera or the built-in clear shader. Main thread only;
// device matrices and wireframe mode are put back before they return.

// Draws the mesh with the world matrix under the current camera's view (the view the device had
// without a camera). subMeshIndex -1 draws every submesh; any other value one (clamped to the last).
void DrawMeshWithMatrix(const ChannelBindingMap& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex,
                        uint32_t transformType);
// DrawMeshWithMatrix with the transform kind of a plain (uniformly scaled) matrix.
void DrawMeshNow(const ChannelBindingMap& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex);

// Clears the active target: through the device when its viewport covers the whole surface (or the
// device clears respect the viewport), else by drawing a quad over the viewport.
void ClearCurrentTarget(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil, Pipeform::PropertySheet* properties);
// Draws the clear shader's pass for the colour, depth and stencil bits of clearFlags over the
// viewport in the colour. The clear shader must have exactly eight passes; otherwise nothing happens.
void ClearCurrentTargetWithQuad(uint32_t clearFlags, const ColorRGBAf& color, Pipeform::PropertySheet* properties);
