using System;
using System.Runtime.InteropServices;

namespace OrlenEngine.Experimental.Director
{
    // What a graph's nodes learn of the frame: the play state's update count, its time now and at
    // the previous update, and the time scale of that update.
    [StructLayout(LayoutKind.Sequential)]
    public struct FrameData
    {
        internal int m_UpdateId;
        internal double m_Time;
        internal double m_LastTime;
        internal float m_TimeScale;

        public int updateId { get { return m_UpdateId; } }
        public float time { get { return (float)m_Time; } }
        public float lastTime { get { return (float)m_LastTime; } }
        public float deltaTime { get { return (float)(m_Time - m_LastTime); } }
        public float timeScale { get { return m_TimeScale; } }
    }

    // A node of a director graph defined by a script. The engine makes the object (without running
    // a constructor) and calls, where the class declares them, PrepareFrame(FrameData) before a
    // frame, ProcessFrame(FrameData, object userData) during it, OnSetTime(float) and
    // OnSetPlayState(int).
    public class Playable
    {
        // The native node; cleared when the engine deletes it.
        internal IntPtr m_Ptr;

        public bool IsValid() { return m_Ptr != IntPtr.Zero; }
    }
}
