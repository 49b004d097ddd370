using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // Debug drawing in the scene view. The player draws no gizmos: the native side does nothing.
    public sealed class Gizmos
    {
        public static void DrawLine(Vector3 from, Vector3 to)
        {
            INTERNAL_CALL_DrawLine(ref from, ref to);
        }

        public static void DrawWireCube(Vector3 center, Vector3 size)
        {
            INTERNAL_CALL_DrawWireCube(ref center, ref size);
        }

        public static void DrawCube(Vector3 center, Vector3 size)
        {
            INTERNAL_CALL_DrawCube(ref center, ref size);
        }

        public static Color color
        {
            set { INTERNAL_set_color(ref value); }
        }

        public static Matrix4x4 matrix
        {
            set { INTERNAL_set_matrix(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_DrawLine(ref Vector3 from, ref Vector3 to);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_DrawWireCube(ref Vector3 center, ref Vector3 size);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_DrawCube(ref Vector3 center, ref Vector3 size);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_set_color(ref Color value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_set_matrix(ref Matrix4x4 value);
    }
}
