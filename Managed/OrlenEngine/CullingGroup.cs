// Fields that native code fills or reads are never assigned or read here.
#pragma warning disable 0169, 0414, 0649

using System;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // Holds its native culling group in its first field; the group's internal calls come with it.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class CullingGroup
    {
        internal IntPtr m_Ptr;

        // Called by the engine with the visibility changes of a frame. No native group exists yet,
        // so there is nothing to deliver.
        private static void SendEvents(CullingGroup cullingGroup, IntPtr eventsPtr, int count)
        {
        }
    }
}
