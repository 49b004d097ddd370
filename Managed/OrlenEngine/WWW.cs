// Fields that native code fills or reads are never assigned or read here.
#pragma warning disable 0169, 0414, 0649

using System;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // A download a coroutine may wait for by yielding it. Native code reads the pointer to the
    // native download as the first field; a wrapper without one never completes.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class WWW
    {
        internal IntPtr m_Ptr;
    }
}
