// Fields that native code fills or reads are never assigned or read here.
#pragma warning disable 0169, 0414, 0649

using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    public sealed class AssetBundle : Object
    {
        // The first asset of the name that is of the type; null when none.
        public Object LoadAsset(string name, Type type)
        {
            if (name == null)
                throw new ArgumentNullException("name");
            if (name.Length == 0)
                throw new ArgumentException("The input asset name cannot be empty.");
            if (type == null)
                throw new ArgumentNullException("type");
            return LoadAsset_Internal(name, type);
        }

        public Object LoadAsset(string name) { return LoadAsset(name, typeof(Object)); }
        public T LoadAsset<T>(string name) where T : Object { return (T)LoadAsset(name, typeof(T)); }

        // Every asset of the name (every asset for an empty name) that is of the type, in the
        // bundle's order.
        public Object[] LoadAssetWithSubAssets(string name, Type type) { return LoadAssetWithSubAssets_Internal(name, type); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern Object LoadAsset_Internal(string name, Type type);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        internal extern Object[] LoadAssetWithSubAssets_Internal(string name, Type type);
    }

    [StructLayout(LayoutKind.Sequential)]
    public sealed class AssetBundleCreateRequest : AsyncOperation
    {
        // Null until the bundle exists.
        public extern AssetBundle assetBundle
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        internal extern void DisableCompatibilityChecks();
    }

    // The code that makes the request sets the three fields; the asset loads when it is read.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AssetBundleRequest : AsyncOperation
    {
        internal AssetBundle m_AssetBundle;
        internal string m_Path;
        internal Type m_Type;

        public AssetBundleRequest() { }

        public Object asset { get { return m_AssetBundle.LoadAsset(m_Path, m_Type); } }
        public Object[] allAssets { get { return m_AssetBundle.LoadAssetWithSubAssets_Internal(m_Path, m_Type); } }
    }
}
