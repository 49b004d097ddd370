using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    public enum Space
    {
        World = 0,
        Self = 1,
    }

    public class Transform : Component, IEnumerable
    {
        protected Transform() { }

        public Vector3 position
        {
            get { Vector3 value; INTERNAL_get_position(out value); return value; }
            set { INTERNAL_set_position(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_position(out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_set_position(ref Vector3 value);

        public Vector3 localPosition
        {
            get { Vector3 value; INTERNAL_get_localPosition(out value); return value; }
            set { INTERNAL_set_localPosition(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_localPosition(out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_set_localPosition(ref Vector3 value);

        public Quaternion rotation
        {
            get { Quaternion value; INTERNAL_get_rotation(out value); return value; }
            set { INTERNAL_set_rotation(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_rotation(out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_set_rotation(ref Quaternion value);

        public Quaternion localRotation
        {
            get { Quaternion value; INTERNAL_get_localRotation(out value); return value; }
            set { INTERNAL_set_localRotation(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_localRotation(out Quaternion value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_set_localRotation(ref Quaternion value);

        public Vector3 localScale
        {
            get { Vector3 value; INTERNAL_get_localScale(out value); return value; }
            set { INTERNAL_set_localScale(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_localScale(out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_set_localScale(ref Vector3 value);

        public Vector3 lossyScale
        {
            get { Vector3 value; INTERNAL_get_lossyScale(out value); return value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_lossyScale(out Vector3 value);

        public Matrix4x4 worldToLocalMatrix
        {
            get { Matrix4x4 value; INTERNAL_get_worldToLocalMatrix(out value); return value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_worldToLocalMatrix(out Matrix4x4 value);

        public Matrix4x4 localToWorldMatrix
        {
            get { Matrix4x4 value; INTERNAL_get_localToWorldMatrix(out value); return value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_localToWorldMatrix(out Matrix4x4 value);

        public Vector3 right { get { return rotation * Vector3.right; } }
        public Vector3 up { get { return rotation * Vector3.up; } }
        public Vector3 forward { get { return rotation * Vector3.forward; } }

        public Vector3 TransformPoint(Vector3 position)
        {
            Vector3 value;
            INTERNAL_CALL_TransformPoint(this, ref position, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_TransformPoint(Transform self, ref Vector3 position, out Vector3 value);

        public Vector3 InverseTransformPoint(Vector3 position)
        {
            Vector3 value;
            INTERNAL_CALL_InverseTransformPoint(this, ref position, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_InverseTransformPoint(Transform self, ref Vector3 position, out Vector3 value);

        public Transform parent
        {
            get { return parentInternal; }
            set
            {
                // A user-interface transform keeps its layout only through SetParent.
                if (this is RectTransform)
                    Debug.LogWarning("Parent of RectTransform is being set with parent property. Consider using the SetParent method instead, with the worldPositionStays argument set to false. This will retain local orientation and scale rather than world orientation and scale, which can prevent common UI scaling issues.", this);
                parentInternal = value;
            }
        }

        internal extern Transform parentInternal
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public void SetParent(Transform parent) { SetParent(parent, true); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void SetParent(Transform parent, bool worldPositionStays);

        public extern Transform root
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public extern int childCount
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void SetAsFirstSibling();

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern Transform Find(string name);

        public Transform FindChild(string name) { return Find(name); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern bool IsChildOf(Transform parent);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern Transform GetChild(int index);

        public void Rotate(Vector3 eulerAngles) { Rotate(eulerAngles, Space.Self); }

        public void Rotate(Vector3 eulerAngles, Space relativeTo)
        {
            Quaternion eulerRotation = Quaternion.Euler(eulerAngles.x, eulerAngles.y, eulerAngles.z);
            if (relativeTo == Space.Self)
                localRotation = localRotation * eulerRotation;
            else
                rotation = rotation * (Quaternion.Inverse(rotation) * eulerRotation * rotation);
        }

        internal void RotateAroundInternal(Vector3 axis, float angle)
        {
            INTERNAL_CALL_RotateAroundInternal(this, ref axis, angle);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_RotateAroundInternal(Transform self, ref Vector3 axis, float angle);

        public void RotateAround(Vector3 point, Vector3 axis, float angle)
        {
            Vector3 worldPosition = position;
            Quaternion q = Quaternion.AngleAxis(angle, axis);
            Vector3 offset = worldPosition - point;
            offset = q * offset;
            worldPosition = point + offset;
            position = worldPosition;
            RotateAroundInternal(axis, angle * 0.017453292f);
        }

        public IEnumerator GetEnumerator() { return new Enumerator(this); }

        // Reads the child count on every step, so children added or removed meanwhile are seen.
        private sealed class Enumerator : IEnumerator
        {
            Transform outer;
            int currentIndex = -1;

            internal Enumerator(Transform outer) { this.outer = outer; }

            public object Current { get { return outer.GetChild(currentIndex); } }

            public bool MoveNext()
            {
                int childCount = outer.childCount;
                return ++currentIndex < childCount;
            }

            public void Reset() { currentIndex = -1; }
        }
    }
}
