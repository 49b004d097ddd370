// Fields that native code fills or reads are never assigned or read here.
#pragma warning disable 0169, 0414, 0649

using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // What a coroutine may yield; the engine recognises the derived classes by their class.
    [StructLayout(LayoutKind.Sequential)]
    public class YieldInstruction
    {
    }

    [StructLayout(LayoutKind.Sequential)]
    public sealed class WaitForSeconds : YieldInstruction
    {
        internal float m_Seconds;
        public WaitForSeconds(float seconds) { m_Seconds = seconds; }
    }

    public sealed class WaitForFixedUpdate : YieldInstruction
    {
    }

    public sealed class WaitForEndOfFrame : YieldInstruction
    {
    }

    // The handle of a running coroutine: its native record.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Coroutine : YieldInstruction
    {
        internal IntPtr m_Ptr;
        private Coroutine() { }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void ReleaseCoroutine();

        // Drops the handle's hold on the record once.
        ~Coroutine()
        {
            if (m_Ptr != IntPtr.Zero)
                ReleaseCoroutine();
        }
    }
}
