using System;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // Drawing a mesh now, with the pass the last Material.SetPass applied, under the current
    // camera's view.
    public sealed class Graphics
    {
        public static void DrawMeshNow(Mesh mesh, Matrix4x4 matrix)
        {
            DrawMeshNow(mesh, matrix, -1);
        }

        // materialIndex -1 draws every submesh; another index one submesh (past the last: the last).
        public static void DrawMeshNow(Mesh mesh, Matrix4x4 matrix, int materialIndex)
        {
            if (mesh == null)
                throw new ArgumentNullException("mesh");
            INTERNAL_CALL_Internal_DrawMeshNow2(mesh, materialIndex, ref matrix);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern void INTERNAL_CALL_Internal_DrawMeshNow2(Mesh mesh, int materialIndex, ref Matrix4x4 matrix);
    }
}
