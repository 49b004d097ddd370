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

    // One contact of a 2-D collision as the receiving side sees it.
    [StructLayout(LayoutKind.Sequential)]
    public struct ContactPoint2D
    {
        internal Vector2 m_Point;
        internal Vector2 m_Normal;
        internal Collider2D m_Collider;
        internal Collider2D m_OtherCollider;

        public Vector2 point { get { return m_Point; } }
        public Vector2 normal { get { return m_Normal; } }
        public Collider2D collider { get { return m_Collider; } }
        public Collider2D otherCollider { get { return m_OtherCollider; } }
    }

    // What OnCollisionEnter2D, OnCollisionStay2D and OnCollisionExit2D receive: the other side's
    // body and collider and the contacts as the receiver sees them. The engine fills it.
    [StructLayout(LayoutKind.Sequential)]
    public class Collision2D
    {
        internal Rigidbody2D m_Rigidbody;
        internal Collider2D m_Collider;
        internal ContactPoint2D[] m_Contacts;
        internal Vector2 m_RelativeVelocity;
        internal bool m_Enabled;

        public Rigidbody2D rigidbody { get { return m_Rigidbody; } }
        public Collider2D collider { get { return m_Collider; } }
        public ContactPoint2D[] contacts { get { return m_Contacts; } }
        public Vector2 relativeVelocity { get { return m_RelativeVelocity; } }
        public bool enabled { get { return m_Enabled; } }
        public GameObject gameObject
        {
            get { return m_Rigidbody != null ? m_Rigidbody.gameObject : (m_Collider != null ? m_Collider.gameObject : null); }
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
