using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct GradientColorKey
    {
        public Color color;
        public float time;

        public GradientColorKey(Color col, float time)
        {
            color = col;
            this.time = time;
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct GradientAlphaKey
    {
        public float alpha;
        public float time;

        public GradientAlphaKey(float alpha, float time)
        {
            this.alpha = alpha;
            this.time = time;
        }
    }

    // Owns one native gradient through its first field, from construction to finalisation; a new
    // one runs opaque white to opaque white.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Gradient
    {
        internal IntPtr m_Ptr;

        public Gradient()
        {
            Init();
        }

        ~Gradient()
        {
            Cleanup();
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void Init();

        // May run on the finaliser thread: frees only this gradient.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void Cleanup();
    }
}
