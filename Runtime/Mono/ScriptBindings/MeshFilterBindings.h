#pragma once
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshFilter.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"

// The internal calls of the managed MeshFilter. A null or destroyed `this` raises
// NullReferenceException. Main thread.

// The shared mesh as it resolves (null when it does not).
ScriptingObjectPtr MeshFilter_Get_Custom_PropSharedMesh(ScriptingObjectArg<MeshFilter> self);
// Null clears the mesh.
void MeshFilter_Set_Custom_PropSharedMesh(ScriptingObjectArg<MeshFilter> self, ScriptingObjectArg<Mesh> mesh);
// The filter's own copy of its mesh (" Instance" appended), made on first read and kept as its mesh.
ScriptingObjectPtr MeshFilter_Get_Custom_PropMesh(ScriptingObjectArg<MeshFilter> self);
void MeshFilter_Set_Custom_PropMesh(ScriptingObjectArg<MeshFilter> self, ScriptingObjectArg<Mesh> mesh);
