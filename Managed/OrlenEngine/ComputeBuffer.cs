using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    public enum ComputeBufferType
    {
        Default = 0,
        Raw = 1,
        Append = 2,
        Counter = 4,
        DrawIndirect = 256,
    }

    // A GPU buffer of count elements of stride bytes; it owns its native buffer until it is
    // disposed, released or collected. Releasing twice is harmless.
    public sealed class ComputeBuffer : IDisposable
    {
        internal IntPtr m_Ptr;

        public ComputeBuffer(int count, int stride) : this(count, stride, ComputeBufferType.Default) {}

        public ComputeBuffer(int count, int stride, ComputeBufferType type)
        {
            m_Ptr = IntPtr.Zero;
            InitBuffer(this, count, stride, type);
        }

        ~ComputeBuffer() { Dispose(false); }

        public void Dispose()
        {
            Dispose(true);
            GC.SuppressFinalize(this);
        }

        public void Release() { Dispose(); }

        void Dispose(bool disposing)
        {
            DestroyBuffer(this);
            m_Ptr = IntPtr.Zero;
        }

        // Whole elements of the array, as many as the buffer holds.
        public void SetData(Array data)
        {
            if (data == null)
                throw new NullReferenceException();
            InternalSetData(data, Marshal.SizeOf(data.GetType().GetElementType()));
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void InitBuffer(ComputeBuffer buffer, int count, int stride, ComputeBufferType type);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void DestroyBuffer(ComputeBuffer buffer);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void InternalSetData(Array data, int elementSize);

        // Copies an append or counter buffer's hidden counter into dst at dstOffset bytes.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void CopyCount(ComputeBuffer src, ComputeBuffer dst, int dstOffset);
    }
}
