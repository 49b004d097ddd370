#pragma once

namespace Orlen
{
class Material;
}

// The built-in materials of the deferred loops, each made on first use and kept for the process:
// the graphics settings' deferred shading (at least two passes), deferred reflections (at least
// one) and legacy deferred lighting (at least two) shaders, and the depth-normals combiner. Null
// while the shader is missing. Main thread.
Orlen::Material* GetDeferredShadingMaterial();
Orlen::Material* GetDeferredReflectionsMaterial();
Orlen::Material* GetLegacyDeferredLightingMaterial();
Orlen::Material* GetCombineDepthNormalsMaterial();
// Destroys them all (the render sequence's clean-up).
void ReleaseDeferredMaterials();
