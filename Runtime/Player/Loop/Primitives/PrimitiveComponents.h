#pragma once
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Colliders/MeshCollider.h"

// The classes primitives are made of: the renderers library's mesh filter and renderer and the
// physics library's colliders.

// Their entries in the class list; run before the class list.
void RegisterPrimitiveComponentClassCallbacks();
