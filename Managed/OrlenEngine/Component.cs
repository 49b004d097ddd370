using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // The typed component lookup's result slot and the word after it, whose address the native side
    // takes: it writes the component (or null) into the word before that address.
    internal struct CastHelper<T>
    {
        public T t;
        public IntPtr onePointerFurtherThanT;
    }

    public partial class Component : Object
    {
        public extern Transform transform
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public extern GameObject gameObject
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public Component GetComponent(Type type)
        {
            return gameObject.GetComponent(type);
        }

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

        public Component GetComponentInChildren(Type t)
        {
            return gameObject.GetComponentInChildren(t);
        }

        public T GetComponentInChildren<T>()
        {
            return (T)(object)GetComponentInChildren(typeof(T));
        }

        public Component GetComponentInParent(Type t)
        {
            return gameObject.GetComponentInParent(t);
        }

        public T GetComponentInParent<T>()
        {
            return (T)(object)GetComponentInParent(typeof(T));
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void GetComponentsForListInternal(Type searchType, object resultList);

        public void GetComponents(Type type, List<Component> results)
        {
            GetComponentsForListInternal(type, results);
        }

        public void GetComponents<T>(List<T> results)
        {
            GetComponentsForListInternal(typeof(T), results);
        }

        public T[] GetComponentsInChildren<T>()
        {
            return GetComponentsInChildren<T>(false);
        }

        public void GetComponentsInChildren<T>(List<T> results)
        {
            GetComponentsInChildren<T>(false, results);
        }

        public T[] GetComponentsInChildren<T>(bool includeInactive)
        {
            return gameObject.GetComponentsInChildren<T>(includeInactive);
        }

        public void GetComponentsInChildren<T>(bool includeInactive, List<T> result)
        {
            gameObject.GetComponentsInChildren<T>(includeInactive, result);
        }
    }
}
