using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // Four signed pixel distances outward from a rectangle's edges: a style's border, margin,
    // padding or overflow, or a layout group's padding. The record is native: owned by this object
    // when it was made here, else borrowed from the style that holds it.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class RectOffset
    {
        internal IntPtr m_Ptr;
        // The style whose record this is; null when this object owns its record.
        private readonly object m_SourceStyle;

        public RectOffset()
        {
            Init();
        }

        // Over a record inside a style, which the style frees.
        internal RectOffset(object sourceStyle, IntPtr source)
        {
            m_SourceStyle = sourceStyle;
            m_Ptr = source;
        }

        ~RectOffset()
        {
            if (m_SourceStyle == null)
                Cleanup();
        }

        public override string ToString()
        {
            return StringUtility.Format("RectOffset (l:{0} r:{1} t:{2} b:{3})", left, right, top, bottom);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void Init();

        // May run on the finaliser thread: frees only this record.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void Cleanup();

        public extern int left
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] set;
        }

        public extern int right
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] set;
        }

        public extern int top
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] set;
        }

        public extern int bottom
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] set;
        }

        public extern int horizontal
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
        }

        public extern int vertical
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker] get;
        }
    }
}
