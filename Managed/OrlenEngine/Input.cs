using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    public enum TouchPhase
    {
        Began = 0,
        Moved = 1,
        Stationary = 2,
        Ended = 3,
        Canceled = 4,
    }

    // One touch of the frame, copied whole (48 bytes) from the platform's touch table.
    [StructLayout(LayoutKind.Sequential)]
    public struct Touch
    {
        private int m_FingerId;
        private Vector2 m_Position;
        private Vector2 m_RawPosition;
        private Vector2 m_PositionDelta;
        private float m_TimeDelta;
        private int m_TapCount;
        private TouchPhase m_Phase;
        private float m_Pressure;
        private float m_maximumPossiblePressure;

        public int fingerId { get { return m_FingerId; } }
        public Vector2 position { get { return m_Position; } }
        public Vector2 rawPosition { get { return m_RawPosition; } }
        public Vector2 deltaPosition { get { return m_PositionDelta; } }
        public float deltaTime { get { return m_TimeDelta; } }
        public int tapCount { get { return m_TapCount; } }
        public TouchPhase phase { get { return m_Phase; } }
        public float pressure { get { return m_Pressure; } }
        public float maximumPossiblePressure { get { return m_maximumPossiblePressure; } }
    }

    public enum IMECompositionMode
    {
        Auto = 0,
        On = 1,
        Off = 2,
    }

    public sealed class Input
    {
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern float GetAxisRaw(string axisName);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern bool GetButtonDown(string buttonName);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern bool GetMouseButton(int button);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern bool GetMouseButtonDown(int button);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern bool GetMouseButtonUp(int button);

        public static Vector3 mousePosition
        {
            get { Vector3 value; INTERNAL_get_mousePosition(out value); return value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_get_mousePosition(out Vector3 value);

        public static Vector2 mouseScrollDelta
        {
            get { Vector2 value; INTERNAL_get_mouseScrollDelta(out value); return value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_get_mouseScrollDelta(out Vector2 value);

        public static extern bool mousePresent
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern Touch GetTouch(int index);

        public static extern int touchCount
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        // Every device this runs on takes touches.
        public static bool touchInputSupported { get { return true; } }
        public static bool touchSupported { get { return true; } }

        public static extern IMECompositionMode imeCompositionMode
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public static extern string compositionString
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static Vector2 compositionCursorPos
        {
            set { INTERNAL_set_compositionCursorPos(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_set_compositionCursorPos(ref Vector2 value);
    }
}
