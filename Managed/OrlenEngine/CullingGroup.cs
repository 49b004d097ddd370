using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // One visibility change of a culling group's sphere, as the engine's culling writes it (8
    // bytes): the sphere index, then its previous and current state, each with bit 7 for visible
    // and bits 0-6 for the distance band.
    [StructLayout(LayoutKind.Sequential)]
    public struct CullingStateEvent
    {
        private int m_Index;
        private byte m_PrevState;
        private byte m_ThisState;

        internal CullingStateEvent(int index, byte previousState, byte currentState)
        {
            m_Index = index;
            m_PrevState = previousState;
            m_ThisState = currentState;
        }

        private const byte kIsVisibleMask = 1 << 7;
        private const byte kDistanceMask = (1 << 7) - 1;

        public int index { get { return m_Index; } }
        public bool isVisible { get { return (m_ThisState & kIsVisibleMask) != 0; } }
        public bool wasVisible { get { return (m_PrevState & kIsVisibleMask) != 0; } }
        public int currentDistance { get { return m_ThisState & kDistanceMask; } }
        public int previousDistance { get { return m_PrevState & kDistanceMask; } }
    }

    // Visibility events of a set of spheres from the engine's culling, delivered to a script
    // callback. Owns its native group through its first field and must be disposed on the main
    // thread; the finaliser only reports and cleans up what was left.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class CullingGroup : IDisposable
    {
        internal IntPtr m_Ptr;
        private StateChanged stateChangedCallback;

        public delegate void StateChanged(CullingStateEvent sphere);

        private const int kEventSize = 8;

        ~CullingGroup()
        {
            if (m_Ptr != IntPtr.Zero)
                FinalizerFailure();
        }

        public StateChanged onStateChanged
        {
            get { return stateChangedCallback; }
            set { stateChangedCallback = value; }
        }

        // A second call frees nothing.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void Dispose();

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void FinalizerFailure();

        // Called by the engine with a batch of count 8-byte events. The callback is read again
        // before every event, since one it calls may clear it.
        private static void SendEvents(CullingGroup cullingGroup, IntPtr eventsPtr, int count)
        {
            if (cullingGroup == null)
                throw new NullReferenceException();
            if (cullingGroup.stateChangedCallback == null || count <= 0)
                return;
            for (int i = 0; i < count; i++)
            {
                StateChanged callback = cullingGroup.stateChangedCallback;
                if (callback == null)
                    throw new NullReferenceException();
                callback(ReadEvent(eventsPtr, i));
            }
        }

        private static CullingStateEvent ReadEvent(IntPtr eventsPtr, int i)
        {
            int offset = i * kEventSize;
            return new CullingStateEvent(Marshal.ReadInt32(eventsPtr, offset), Marshal.ReadByte(eventsPtr, offset + 4),
                                         Marshal.ReadByte(eventsPtr, offset + 5));
        }
    }
}
