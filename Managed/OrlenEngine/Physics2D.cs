using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    public sealed class Rigidbody2D : Component
    {
    }

    public class Collider2D : Behaviour
    {
        public extern Rigidbody2D attachedRigidbody
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }
    }

    // What a 2-D ray query hit; the engine fills it in place, all zeros when nothing is hit.
    [StructLayout(LayoutKind.Sequential)]
    public struct RaycastHit2D
    {
        private Vector2 m_Centroid;
        private Vector2 m_Point;
        private Vector2 m_Normal;
        private float m_Distance;
        private float m_Fraction;
        private Collider2D m_Collider;

        public Vector2 point { get { return m_Point; } }
        public Vector2 normal { get { return m_Normal; } }
        public float fraction { get { return m_Fraction; } }
        public Collider2D collider { get { return m_Collider; } }

        public Rigidbody2D rigidbody { get { return collider != null ? collider.attachedRigidbody : null; } }

        // The body's transform when the collider has one, else the collider's own.
        public Transform transform
        {
            get
            {
                Rigidbody2D body = rigidbody;
                if (body != null)
                    return body.transform;
                if (collider != null)
                    return collider.transform;
                return null;
            }
        }
    }

    // Ray queries of the 2-D physics world, through every depth.
    public static class Physics2D
    {
        public static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask)
        {
            return Raycast(origin, direction, distance, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        public static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask, float minDepth, float maxDepth)
        {
            RaycastHit2D hit;
            Internal_Raycast(origin, direction, distance, layerMask, minDepth, maxDepth, out hit);
            return hit;
        }

        private static void Internal_Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask, float minDepth, float maxDepth,
                                             out RaycastHit2D raycastHit)
        {
            INTERNAL_CALL_Internal_Raycast(ref origin, ref direction, distance, layerMask, minDepth, maxDepth, out raycastHit);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern int INTERNAL_CALL_Internal_Raycast(ref Vector2 origin, ref Vector2 direction, float distance, int layerMask,
                                                                 float minDepth, float maxDepth, out RaycastHit2D raycastHit);

        public static RaycastHit2D[] RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask)
        {
            return INTERNAL_CALL_RaycastAll(ref origin, ref direction, distance, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern RaycastHit2D[] INTERNAL_CALL_RaycastAll(ref Vector2 origin, ref Vector2 direction, float distance,
                                                                      int layerMask, float minDepth, float maxDepth);
    }
}
