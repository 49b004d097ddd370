using System;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    public sealed class Resources
    {
        // The first asset stored under the path (any letter case) that is of the type, or the first
        // component of that type on a game object stored there; null when none.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern Object Load(string path, Type systemTypeInstance);

        public static Object Load(string path) { return Load(path, typeof(Object)); }
        public static T Load<T>(string path) where T : Object { return (T)Load(path, typeof(T)); }

        // Starts the unloading of every asset nothing reachable refers to.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern AsyncOperation UnloadUnusedAssets();
    }

    // Marks what stays public for compatibility.
    public sealed class ExcludeFromDocsAttribute : Attribute
    {
        public ExcludeFromDocsAttribute() { }
    }

    // Carried by many members of this assembly; changes nothing.
    public sealed class WrapperlessIcall : Attribute
    {
        public WrapperlessIcall() { }
    }

    public sealed class SortingLayer
    {
        // The layer's position relative to the default layer; 0 for an unknown ID.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern int GetLayerValueFromID(int id);
    }
}
