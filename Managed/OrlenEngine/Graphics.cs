using System;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // The primitives of a procedural draw, with the device's values.
    public enum MeshTopology
    {
        Triangles = 0,
        Quads = 2,
        Lines = 3,
        LineStrip = 4,
        Points = 5,
    }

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

        // Copies source into dest (null: the screen) with the built-in copy material.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void Blit(Texture source, RenderTexture dest);

        // Every pass of the material in order.
        public static void Blit(Texture source, RenderTexture dest, Material mat) { Internal_BlitMaterial(source, dest, mat, -1, true); }

        public static void Blit(Texture source, RenderTexture dest, Material mat, int pass) { Internal_BlitMaterial(source, dest, mat, pass, true); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern void Internal_BlitMaterial(Texture source, RenderTexture dest, Material mat, int pass, bool setRT);

        // One texture-coordinate tap per offset, in texels of the source.
        public static void BlitMultiTap(Texture source, RenderTexture dest, Material mat, params Vector2[] offsets)
        {
            Internal_BlitMultiTap(source, dest, mat, offsets);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern void Internal_BlitMultiTap(Texture source, RenderTexture dest, Material mat, Vector2[] offsets);

        // The render texture's colour and depth buffers as the target; a null or destroyed texture
        // selects the back buffer.
        public static void SetRenderTarget(RenderTexture rt)
        {
            SetRenderTargetWithTexture(rt, 0, -1);
        }

        public static void SetRenderTarget(RenderTexture rt, int mipLevel)
        {
            SetRenderTargetWithTexture(rt, mipLevel, -1);
        }

        public static void SetRenderTarget(RenderTexture rt, int mipLevel, int face)
        {
            SetRenderTargetWithTexture(rt, mipLevel, face);
        }

        public static void SetRenderTarget(RenderBuffer colorBuffer, RenderBuffer depthBuffer)
        {
            SetRenderTargetWithBuffers(colorBuffer, depthBuffer, 0, -1);
        }

        static void SetRenderTargetWithTexture(RenderTexture rt, int mipLevel, int face)
        {
            if (rt)
                SetRenderTargetWithBuffers(rt.colorBuffer, rt.depthBuffer, mipLevel, face);
            else
                Internal_SetNullRT();
        }

        static void SetRenderTargetWithBuffers(RenderBuffer colorBuffer, RenderBuffer depthBuffer, int mipLevel, int face)
        {
            Internal_SetRTSimple(ref colorBuffer, ref depthBuffer, mipLevel, face);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern void Internal_SetNullRT();

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern void Internal_SetRTSimple(ref RenderBuffer color, ref RenderBuffer depth, int mip, int face);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void ClearRandomWriteTargets();

        // Binds the buffer for random-access writes at the index; a null buffer raises.
        public static void SetRandomWriteTarget(int index, ComputeBuffer uav) { Internal_SetRandomWriteTargetBuffer(index, uav); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        static extern void Internal_SetRandomWriteTargetBuffer(int index, ComputeBuffer uav);

        // Geometry without vertex buffers whose counts lie in the buffer at argsOffset bytes.
        public static void DrawProceduralIndirect(MeshTopology topology, ComputeBuffer bufferWithArgs)
        {
            DrawProceduralIndirect(topology, bufferWithArgs, 0);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void DrawProceduralIndirect(MeshTopology topology, ComputeBuffer bufferWithArgs, int argsOffset);
    }
}
