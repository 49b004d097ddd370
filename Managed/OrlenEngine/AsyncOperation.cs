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

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void InternalDestroy();

        // May run on the finaliser thread: it only drops the reference the wrapper owns. An operation
        // made by a managed constructor owns none, and an exception must not leave a finaliser.
        ~AsyncOperation()
        {
            if (m_Ptr != IntPtr.Zero)
                InternalDestroy();
        }

        public extern bool isDone
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public sealed class ResourceRequest : AsyncOperation
    {
        internal string m_Path;
        internal Type m_Type;
    }

    [StructLayout(LayoutKind.Sequential)]
    public sealed class AssetBundleRequest : AsyncOperation
    {
    }

    [StructLayout(LayoutKind.Sequential)]
    public sealed class AssetBundleCreateRequest : AsyncOperation
    {
    }

    public sealed class Resources
    {
        // Starts the unloading of every asset nothing reachable refers to.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AsyncOperation UnloadUnusedAssets();
    }
}
