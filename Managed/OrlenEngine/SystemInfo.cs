using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // What the graphics device can do, from its capability record.
    public sealed class SystemInfo
    {
        public static extern int graphicsShaderLevel
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static extern bool supportsRenderTextures
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static extern bool supportsImageEffects
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static extern bool supports3DTextures
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static extern bool supportsComputeShaders
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        // The format is a render-texture format number, 0 to 21; others raise ArgumentException.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern bool SupportsRenderTextureFormat(int format);
    }
}
