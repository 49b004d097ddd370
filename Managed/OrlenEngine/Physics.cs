using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // Which trigger colliders a query reports: the physics settings' choice, none, or all.
    public enum QueryTriggerInteraction
    {
        UseGlobal = 0,
        Ignore = 1,
        Collide = 2,
    }

    // What a ray query hit; the engine fills it in place.
    [StructLayout(LayoutKind.Sequential)]
    public struct RaycastHit
    {
        private Vector3 m_Point;
        private Vector3 m_Normal;
        // All bits set when the query reports no face.
        private int m_FaceID;
        private float m_Distance;
        // Where on the hit face the hit lies.
        private Vector2 m_UV;
        private Collider m_Collider;

        public Vector3 point { get { return m_Point; } }
        public Vector3 normal { get { return m_Normal; } }
        public float distance { get { return m_Distance; } }
        public Collider collider { get { return m_Collider; } }
    }

    // One contact of a collision as the receiving side sees it.
    [StructLayout(LayoutKind.Sequential)]
    public struct ContactPoint
    {
        internal Vector3 m_Point;
        internal Vector3 m_Normal;
        internal int m_ThisColliderInstanceID;
        internal int m_OtherColliderInstanceID;

        public Vector3 point { get { return m_Point; } }
        public Vector3 normal { get { return m_Normal; } }
        public int thisColliderInstanceID { get { return m_ThisColliderInstanceID; } }
        public int otherColliderInstanceID { get { return m_OtherColliderInstanceID; } }
    }

    // What OnCollisionEnter, OnCollisionStay and OnCollisionExit receive: the other side's body
    // and collider, and the contacts seen from the receiving side. The engine fills it.
    [StructLayout(LayoutKind.Sequential)]
    public class Collision
    {
        internal Vector3 m_Impulse;
        internal Vector3 m_RelativeVelocity;
        internal Component m_Rigidbody;
        internal Collider m_Collider;
        internal ContactPoint[] m_Contacts;

        public Vector3 relativeVelocity { get { return m_RelativeVelocity; } }
        public Vector3 impulse { get { return m_Impulse; } }
        // The other side's rigid body, or null when it has none.
        public Component attachedBody { get { return m_Rigidbody; } }
        public Collider collider { get { return m_Collider; } }
        public ContactPoint[] contacts { get { return m_Contacts; } }
        public GameObject gameObject
        {
            get { return m_Rigidbody != null ? m_Rigidbody.gameObject : (m_Collider != null ? m_Collider.gameObject : null); }
        }
        public Transform transform { get { GameObject owner = gameObject; return owner != null ? owner.transform : null; } }
    }

    public class Collider : Component
    {
        public extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }
    }

    public sealed class MeshCollider : Collider
    {
        public extern Mesh sharedMesh
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }
    }

    // Ray queries of the 3-D physics scene. No overload picks a distance or a layer mask for the
    // caller.
    public static class Physics
    {
        public static bool Raycast(Ray ray, out RaycastHit hitInfo, float maxDistance, int layerMask)
        {
            return Raycast(ray, out hitInfo, maxDistance, layerMask, QueryTriggerInteraction.UseGlobal);
        }

        public static bool Raycast(Ray ray, out RaycastHit hitInfo, float maxDistance, int layerMask,
                                   QueryTriggerInteraction queryTriggerInteraction)
        {
            return Raycast(ray.origin, ray.direction, out hitInfo, maxDistance, layerMask, queryTriggerInteraction);
        }

        public static bool Raycast(Vector3 origin, Vector3 direction, out RaycastHit hitInfo, float maxDistance, int layerMask,
                                   QueryTriggerInteraction queryTriggerInteraction)
        {
            return Internal_Raycast(origin, direction, out hitInfo, maxDistance, layerMask, queryTriggerInteraction);
        }

        private static bool Internal_Raycast(Vector3 origin, Vector3 direction, out RaycastHit hitInfo, float maxDistance, int layermask,
                                             QueryTriggerInteraction queryTriggerInteraction)
        {
            return INTERNAL_CALL_Internal_Raycast(ref origin, ref direction, out hitInfo, maxDistance, layermask, queryTriggerInteraction);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern bool INTERNAL_CALL_Internal_Raycast(ref Vector3 origin, ref Vector3 direction, out RaycastHit hitInfo,
                                                                  float maxDistance, int layermask,
                                                                  QueryTriggerInteraction queryTriggerInteraction);

        public static RaycastHit[] RaycastAll(Ray ray, float maxDistance, int layerMask)
        {
            return RaycastAll(ray, maxDistance, layerMask, QueryTriggerInteraction.UseGlobal);
        }

        public static RaycastHit[] RaycastAll(Ray ray, float maxDistance, int layerMask, QueryTriggerInteraction queryTriggerInteraction)
        {
            return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, queryTriggerInteraction);
        }

        public static RaycastHit[] RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layermask,
                                              QueryTriggerInteraction queryTriggerInteraction)
        {
            return INTERNAL_CALL_RaycastAll(ref origin, ref direction, maxDistance, layermask, queryTriggerInteraction);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern RaycastHit[] INTERNAL_CALL_RaycastAll(ref Vector3 origin, ref Vector3 direction, float maxDistance,
                                                                    int layermask, QueryTriggerInteraction queryTriggerInteraction);
    }
}
