/*
 * Each call turns the managed filter into its native object, raising when there is none, and
 * passes the mesh on; shared meshes travel as instance-ID references, instantiated ones as direct
 * pointers.
 */
#include "Runtime/Mono/ScriptBindings/MeshFilterBindings.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"

ScriptingObjectPtr MeshFilter_Get_Custom_PropSharedMesh(ScriptingObjectArg<MeshFilter> self)
{
    return GetOrCreateScriptingWrapper(self.GetNativeOrThrow()->GetSharedMesh().Resolve());
}

void MeshFilter_Set_Custom_PropSharedMesh(ScriptingObjectArg<MeshFilter> self, ScriptingObjectArg<Mesh> mesh)
{
    // The wrapper's instance ID is enough to build the reference, so GetNative is not called as it
    // is for the instantiated mesh.
    self.GetNativeOrThrow()->SetSharedMesh(PPtr<Mesh>(GetInstanceIDFromScriptingWrapper(mesh.wrapper)));
}

ScriptingObjectPtr MeshFilter_Get_Custom_PropMesh(ScriptingObjectArg<MeshFilter> self)
{
    return GetOrCreateScriptingWrapper(self.GetNativeOrThrow()->GetInstantiatedMesh());
}

void MeshFilter_Set_Custom_PropMesh(ScriptingObjectArg<MeshFilter> self, ScriptingObjectArg<Mesh> mesh)
{
    self.GetNativeOrThrow()->SetInstantiatedMesh(mesh.GetNative());
}
