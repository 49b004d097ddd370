// Fields that native code fills or reads are never assigned or read here.
#pragma warning disable 0169, 0414, 0649

using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // A native asynchronous operation a script can wait for. The wrapper owns one reference to it,
    // released when the wrapper is finalised. Native code reads the pointer as the first field.
    [StructLayout(LayoutKind.Sequential)]
    public class AsyncOperation : YieldInstruction
    {
        internal IntPtr m_Ptr;

        public AsyncOperation() { }

        // Drops the wrapper's reference and clears m_Ptr, so nothing is released twice.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void InternalDestroy();

        // May run on the finaliser thread: it only drops the reference the wrapper owns. An operation
        // made by a managed constructor owns none, and releasing nothing must not raise there. The
        // base finaliser runs after it whatever happens (the compiler's try and finally).
        ~AsyncOperation()
        {
            if (m_Ptr != IntPtr.Zero)
                InternalDestroy();
        }

        public extern bool isDone
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        // From 0 to 1.
        public extern float progress
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }
    }

    // A load by resource path; the asset is loaded when it is read.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class ResourceRequest : AsyncOperation
    {
        internal string m_Path;
        internal Type m_Type;

        public Object asset { get { return Resources.Load(m_Path, m_Type); } }
    }
}
