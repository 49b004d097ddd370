#pragma once
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"

// The internal calls of the managed Mesh. Geometry is copied between the mesh's channels and
// managed arrays read and written in place; the list forms read a generic list's backing array
// and count without allocating. Every call but Clear and the bounds first checks that the mesh is
// readable: an unreadable one logs "Not allowed to ... on mesh '<name>'" and getters answer an
// empty array, the rest do nothing. The mesh's own refusals reach scripts as its logged errors.
// Main thread.

// The new mesh is bound to the wrapper under construction.
void Mesh_CUSTOM_Internal_Create(ScriptingObjectPtr wrapper);
void Mesh_CUSTOM_Clear(ScriptingObjectArg<Mesh> self, bool keepVertexLayout);
ScriptingArrayPtr Mesh_Get_Custom_PropVertices(ScriptingObjectArg<Mesh> self);
void Mesh_Set_Custom_PropVertices(ScriptingObjectArg<Mesh> self, ScriptingArrayPtr values);
void Mesh_CUSTOM_SetVerticesInternal(ScriptingObjectArg<Mesh> self, ScriptingObjectPtr list);
ScriptingArrayPtr Mesh_Get_Custom_PropNormals(ScriptingObjectArg<Mesh> self);
void Mesh_Set_Custom_PropNormals(ScriptingObjectArg<Mesh> self, ScriptingArrayPtr values);
void Mesh_CUSTOM_SetNormalsInternal(ScriptingObjectArg<Mesh> self, ScriptingObjectPtr list);
ScriptingArrayPtr Mesh_Get_Custom_PropTangents(ScriptingObjectArg<Mesh> self);
void Mesh_CUSTOM_SetTangentsInternal(ScriptingObjectArg<Mesh> self, ScriptingObjectPtr list);
ScriptingArrayPtr Mesh_Get_Custom_PropUv(ScriptingObjectArg<Mesh> self);
void Mesh_Set_Custom_PropUv(ScriptingObjectArg<Mesh> self, ScriptingArrayPtr values);
ScriptingArrayPtr Mesh_Get_Custom_PropUv2(ScriptingObjectArg<Mesh> self);
void Mesh_Set_Custom_PropUv2(ScriptingObjectArg<Mesh> self, ScriptingArrayPtr values);
void Mesh_CUSTOM_SetUVInternal(ScriptingObjectArg<Mesh> self, ScriptingObjectPtr list, int32_t channel, int32_t dimension);
void Mesh_CUSTOM_INTERNAL_get_bounds(ScriptingObjectArg<Mesh> self, AABB& bounds);
ScriptingArrayPtr Mesh_Get_Custom_PropColors32(ScriptingObjectArg<Mesh> self);
void Mesh_CUSTOM_SetColors32Internal(ScriptingObjectArg<Mesh> self, ScriptingObjectPtr list);
void Mesh_CUSTOM_RecalculateBounds(ScriptingObjectArg<Mesh> self);
void Mesh_CUSTOM_RecalculateNormals(ScriptingObjectArg<Mesh> self);
ScriptingArrayPtr Mesh_Get_Custom_PropTriangles(ScriptingObjectArg<Mesh> self);
// Leaves exactly one submesh.
void Mesh_Set_Custom_PropTriangles(ScriptingObjectArg<Mesh> self, ScriptingArrayPtr indices);
// Keeps the submesh count: a submesh past it is the mesh's refusal.
void Mesh_CUSTOM_SetTrianglesInternal(ScriptingObjectArg<Mesh> self, ScriptingObjectPtr list, int32_t subMesh);
ScriptingArrayPtr Mesh_CUSTOM_GetIndices(ScriptingObjectArg<Mesh> self, int32_t subMesh);
