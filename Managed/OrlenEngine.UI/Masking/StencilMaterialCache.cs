using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // Copies of materials with their stencil properties set, shared by every holder of the same key
    // and counted: each acquisition pairs with one release, and the last release destroys the copy.
    public static class StencilMaterialCache
    {
        private const string kStencilRef = "_Stencil";
        private const string kStencilOp = "_StencilOp";
        private const string kStencilComp = "_StencilComp";
        private const string kStencilReadMask = "_StencilReadMask";
        private const string kStencilWriteMask = "_StencilWriteMask";
        private const string kColorMask = "_ColorMask";
        private const string kUseAlphaClip = "_UseUIAlphaClip";

        private static readonly string[] s_RequiredProperties = { kStencilRef, kStencilOp, kStencilComp, kStencilReadMask, kStencilWriteMask, kColorMask };

        private class StencilMaterialEntry
        {
            public Material baseMaterial;
            public Material stencilMaterial;
            public int referenceCount;
            public int stencilReference;
            public StencilOperation operation = StencilOperation.Keep;
            public CompareFunction comparison = CompareFunction.Always;
            public int readMask;
            public int writeMask;
            public bool useAlphaClip;
            public int colorMask;
        }

        private static readonly List<StencilMaterialEntry> s_Entries = new List<StencilMaterialEntry>();

        public static int liveVariantCount { get { return s_Entries.Count; } }

        // How many holders share the variant; 0 when it is not one of the cache's.
        public static int ReferenceCountOf(Material variant)
        {
            for (int i = 0; i < s_Entries.Count; ++i)
            {
                if (s_Entries[i].stencilMaterial == variant)
                    return s_Entries[i].referenceCount;
            }
            return 0;
        }

        // Retired form.
        public static Material Add(Material baseMat, int stencilID) { return null; }

        public static Material AcquireStencilMaterial(Material baseMat, int stencilID, StencilOperation operation, CompareFunction compareFunction, int colorWriteMask)
        {
            return AcquireStencilMaterial(baseMat, stencilID, operation, compareFunction, colorWriteMask, 255, 255);
        }

        public static Material AcquireStencilMaterial(Material baseMat, int stencilID, StencilOperation operation, CompareFunction compareFunction, int colorWriteMask, int readMask, int writeMask)
        {
            if ((stencilID <= 0 && colorWriteMask == ColorWriteMask.All) || baseMat == null)
                return baseMat;
            for (int i = 0; i < s_RequiredProperties.Length; ++i)
            {
                if (!baseMat.HasProperty(s_RequiredProperties[i]))
                {
                    Debug.LogWarning("Material " + baseMat.name + " doesn't have " + s_RequiredProperties[i] + " property", baseMat);
                    return baseMat;
                }
            }
            for (int i = 0; i < s_Entries.Count; ++i)
            {
                StencilMaterialEntry existing = s_Entries[i];
                if (existing.baseMaterial == baseMat && existing.stencilReference == stencilID && existing.operation == operation
                    && existing.comparison == compareFunction && existing.readMask == readMask && existing.writeMask == writeMask
                    && existing.colorMask == colorWriteMask)
                {
                    ++existing.referenceCount;
                    return existing.stencilMaterial;
                }
            }

            StencilMaterialEntry entry = new StencilMaterialEntry();
            entry.referenceCount = 1;
            entry.baseMaterial = baseMat;
            entry.stencilReference = stencilID;
            entry.operation = operation;
            entry.comparison = compareFunction;
            entry.readMask = readMask;
            entry.writeMask = writeMask;
            entry.colorMask = colorWriteMask;
            entry.useAlphaClip = operation != StencilOperation.Keep && writeMask > 0;
            entry.stencilMaterial = new Material(baseMat);
            entry.stencilMaterial.hideFlags = HideFlags.HideAndDontSave;
            entry.stencilMaterial.name = string.Format("Stencil Id:{0}, Op:{1}, Comp:{2}, WriteMask:{3}, ReadMask:{4}, ColorMask:{5} AlphaClip:{6} ({7})",
                stencilID, operation, compareFunction, writeMask, readMask, colorWriteMask, entry.useAlphaClip, baseMat.name);
            entry.stencilMaterial.SetInt(kStencilRef, stencilID);
            entry.stencilMaterial.SetInt(kStencilOp, (int)operation);
            entry.stencilMaterial.SetInt(kStencilComp, (int)compareFunction);
            entry.stencilMaterial.SetInt(kStencilReadMask, readMask);
            entry.stencilMaterial.SetInt(kStencilWriteMask, writeMask);
            entry.stencilMaterial.SetInt(kColorMask, colorWriteMask);
            entry.stencilMaterial.SetInt(kUseAlphaClip, entry.useAlphaClip ? 1 : 0);
            s_Entries.Add(entry);
            return entry.stencilMaterial;
        }

        // A material the cache did not make (a base returned unchanged) is left alone.
        public static void ReleaseStencilMaterial(Material customMat)
        {
            if (customMat == null)
                return;
            for (int i = 0; i < s_Entries.Count; ++i)
            {
                StencilMaterialEntry entry = s_Entries[i];
                if (entry.stencilMaterial != customMat)
                    continue;
                if (--entry.referenceCount == 0)
                {
                    ObjectDisposal.DestroyObjectNow(entry.stencilMaterial);
                    entry.baseMaterial = null;
                    s_Entries.RemoveAt(i);
                }
                return;
            }
        }

        public static void ReleaseAllStencilMaterials()
        {
            for (int i = 0; i < s_Entries.Count; ++i)
            {
                ObjectDisposal.DestroyObjectNow(s_Entries[i].stencilMaterial);
                s_Entries[i].baseMaterial = null;
            }
            s_Entries.Clear();
        }
    }
}
