using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    public enum PrimitiveType
    {
        Sphere = 0,
        Capsule = 1,
        Cylinder = 2,
        Cube = 3,
        Plane = 4,
        Quad = 5,
    }

    public sealed partial class GameObject : Object
    {
        public GameObject() { Internal_CreateGameObject(this, null); }

        public GameObject(string name) { Internal_CreateGameObject(this, name); }

        public GameObject(string name, params Type[] components)
        {
            Internal_CreateGameObject(this, name);
            foreach (Type type in components)
                Internal_AddComponentWithType(type);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Internal_CreateGameObject(GameObject self, string name);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern GameObject CreatePrimitive(PrimitiveType type);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern GameObject Find(string name);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern Component GetComponent(Type type);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        internal extern void GetComponentFastPath(Type type, ref IntPtr oneFurtherThanResultValue);

        public T GetComponent<T>()
        {
            CastHelper<T> castHelper = new CastHelper<T>();
            if ((object)this == null)
                throw new NullReferenceException();
            GetComponentFastPath(typeof(T), ref castHelper.onePointerFurtherThanT);
            return castHelper.t;
        }

        // Depth first, pre-order; game objects inactive in the hierarchy contribute nothing.
        public Component GetComponentInChildren(Type type)
        {
            if (activeInHierarchy)
            {
                Component own = GetComponent(type);
                if (own)
                    return own;
            }
            Transform t = transform;
            if (!t)
                return null;
            IEnumerator children = t.GetEnumerator();
            try
            {
                while (children.MoveNext())
                {
                    Transform child = (Transform)children.Current;
                    Component found = child.gameObject.GetComponentInChildren(type);
                    if (found)
                        return found;
                }
            }
            finally
            {
                IDisposable disposable = children as IDisposable;
                if (disposable != null)
                    disposable.Dispose();
            }
            return null;
        }

        public T GetComponentInChildren<T>()
        {
            return (T)(object)GetComponentInChildren(typeof(T));
        }

        // Nearest first: this game object, then each parent that is active in the hierarchy.
        public Component GetComponentInParent(Type type)
        {
            if (activeInHierarchy)
            {
                Component own = GetComponent(type);
                if (own)
                    return own;
            }
            Transform parent = transform.parent;
            if (!parent)
                return null;
            while (parent)
            {
                if (parent.gameObject.activeInHierarchy)
                {
                    Component found = parent.gameObject.GetComponent(type);
                    if (found)
                        return found;
                }
                parent = parent.parent;
                if ((object)parent == null)
                    break;
            }
            return null;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern Array GetComponentsInternal(Type type, bool useSearchTypeAsArrayReturnType, bool recursive,
                                                   bool includeInactive, bool reverse, object resultList);

        public void GetComponents<T>(List<T> results)
        {
            GetComponentsInternal(typeof(T), false, false, true, false, results);
        }

        public T[] GetComponentsInChildren<T>()
        {
            return GetComponentsInChildren<T>(false);
        }

        public T[] GetComponentsInChildren<T>(bool includeInactive)
        {
            return (T[])GetComponentsInternal(typeof(T), true, true, includeInactive, false, null);
        }

        public void GetComponentsInChildren<T>(bool includeInactive, List<T> results)
        {
            GetComponentsInternal(typeof(T), true, true, includeInactive, false, results);
        }

        public void GetComponentsInParent<T>(bool includeInactive, List<T> results)
        {
            GetComponentsInternal(typeof(T), true, true, includeInactive, true, results);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        internal extern Component Internal_AddComponentWithType(Type componentType);

        public Component AddComponent(Type componentType)
        {
            return Internal_AddComponentWithType(componentType);
        }

        public T AddComponent<T>() where T : Component
        {
            return AddComponent(typeof(T)) as T;
        }

        public extern Transform transform
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public extern int layer
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void SetActive(bool value);

        public extern bool activeSelf
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public extern bool activeInHierarchy
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }
    }
}
