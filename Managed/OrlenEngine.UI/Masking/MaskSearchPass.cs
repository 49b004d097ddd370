using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // What the searches of masking find above a transform, kept for the length of one pass (the
    // clip parents told at once, the clipping, the graphics' rebuild): every element of a chain n
    // deep would otherwise search up to its canvas, n(n+1)/2 objects, where each level's answer
    // follows from its parent's. Within a pass nothing moves; a mask or graphic that comes, goes
    // or moves all the same starts the kept answers afresh.
    internal static class MaskSearchPass
    {
        // A level's stencil standing: the nearest canvas at or above it that sorts on its own,
        // the topmost canvas at or above it, and the objects with a drawing mask from it to the top.
        internal struct StencilLevel
        {
            public int generation;
            public Transform sortingRoot;
            public Transform topmostCanvas;
            public int masksToTop;
        }

        internal struct ClipLevel
        {
            public int generation;
            public RectMask2D mask;
        }

        internal struct ChainLevel
        {
            public int generation;
            public RectMaskLink chain;
            public Canvas canvas;
        }

        private static int s_Depth;
        private static int s_Generation = 1;
        private static readonly Dictionary<Transform, StencilLevel> s_Stencil = new Dictionary<Transform, StencilLevel>();
        private static readonly Dictionary<Transform, ClipLevel> s_Clip = new Dictionary<Transform, ClipLevel>();
        private static readonly Dictionary<Transform, ChainLevel> s_Chain = new Dictionary<Transform, ChainLevel>();
        private static readonly List<Transform> s_Walk = new List<Transform>();
        // Levels looked at by the kept searches, for the tests' step counts.
        private static long s_LevelsSearched;

        internal static bool active { get { return s_Depth > 0; } }

        internal static void Begin() { s_Depth++; }

        internal static void End()
        {
            if (--s_Depth > 0)
                return;
            s_Depth = 0;
            s_Stencil.Clear();
            s_Clip.Clear();
            s_Chain.Clear();
            s_Walk.Clear();
        }

        // Something the answers depend on changed: those kept so far are not used again.
        internal static void Invalidate()
        {
            if (++s_Generation <= 0)
                s_Generation = 1;
        }

        // The walk up from t to the first level already known this pass (not included), nearest
        // first; the caller works the levels out from the top of the walk down.
        private static List<Transform> WalkToKnown<TLevel>(Transform t, Dictionary<Transform, TLevel> known, System.Func<TLevel, int> generationOf)
        {
            s_Walk.Clear();
            for (Transform node = t; node != null; node = node.parent)
            {
                TLevel level;
                if (known.TryGetValue(node, out level) && generationOf(level) == s_Generation)
                    break;
                s_LevelsSearched++;
                s_Walk.Add(node);
            }
            return s_Walk;
        }

        private static readonly System.Func<StencilLevel, int> s_StencilGeneration = l => l.generation;
        private static readonly System.Func<ClipLevel, int> s_ClipGeneration = l => l.generation;
        private static readonly System.Func<ChainLevel, int> s_ChainGeneration = l => l.generation;

        internal static StencilLevel StencilAt(Transform t)
        {
            StencilLevel found;
            if (s_Stencil.TryGetValue(t, out found) && found.generation == s_Generation)
                return found;
            List<Transform> walk = WalkToKnown(t, s_Stencil, s_StencilGeneration);
            List<Canvas> canvases = ScratchListPool<Canvas>.Get();
            List<Mask> masks = ScratchListPool<Mask>.Get();
            for (int i = walk.Count - 1; i >= 0; --i)
            {
                Transform node = walk[i];
                Transform parent = node.parent;
                StencilLevel above = parent != null ? s_Stencil[parent] : new StencilLevel();
                StencilLevel level = new StencilLevel { generation = s_Generation, sortingRoot = above.sortingRoot, topmostCanvas = above.topmostCanvas,
                                                        masksToTop = above.masksToTop + (MaskSearch.HasDrawingMask(node, masks) ? 1 : 0) };
                node.GetComponents(canvases);
                if (canvases.Count > 0 && level.topmostCanvas == null)
                    level.topmostCanvas = node;
                for (int j = 0; j < canvases.Count; ++j)
                {
                    if (canvases[j].overrideSorting)
                    {
                        level.sortingRoot = node;
                        break;
                    }
                }
                s_Stencil[node] = level;
            }
            ScratchListPool<Mask>.Release(masks);
            ScratchListPool<Canvas>.Release(canvases);
            walk.Clear();
            return s_Stencil[t];
        }

        // The first active rect mask at or above t, not looking past a canvas object; none above
        // the top.
        internal static RectMask2D ClipMaskAt(Transform t)
        {
            if (t == null)
                return null;
            ClipLevel found;
            if (s_Clip.TryGetValue(t, out found) && found.generation == s_Generation)
                return found.mask;
            List<Transform> walk = WalkToKnown(t, s_Clip, s_ClipGeneration);
            List<RectMask2D> masks = ScratchListPool<RectMask2D>.Get();
            for (int i = walk.Count - 1; i >= 0; --i)
            {
                Transform node = walk[i];
                RectMask2D mask = MaskSearch.FirstActiveRectMask(node, masks);
                if (mask == null && !MaskSearch.HasCanvasOn(node))
                {
                    Transform parent = node.parent;
                    mask = parent != null ? s_Clip[parent].mask : null;
                }
                s_Clip[node] = new ClipLevel { generation = s_Generation, mask = mask };
            }
            ScratchListPool<RectMask2D>.Release(masks);
            walk.Clear();
            return s_Clip[t].mask;
        }

        // The active rect masks at and above t up to and with the first canvas object, as links
        // the levels below share; that object's canvas, or none.
        internal static RectMaskLink ChainAt(Transform t, out Canvas canvas)
        {
            ChainLevel found;
            if (!s_Chain.TryGetValue(t, out found) || found.generation != s_Generation)
            {
                List<Transform> walk = WalkToKnown(t, s_Chain, s_ChainGeneration);
                List<RectMask2D> masks = ScratchListPool<RectMask2D>.Get();
                for (int i = walk.Count - 1; i >= 0; --i)
                {
                    Transform node = walk[i];
                    ChainLevel level = new ChainLevel { generation = s_Generation };
                    level.canvas = node.GetComponent<Canvas>();
                    if (level.canvas == null && node.parent != null)
                    {
                        ChainLevel above = s_Chain[node.parent];
                        level.chain = above.chain;
                        level.canvas = above.canvas;
                    }
                    node.GetComponents(masks);
                    for (int j = masks.Count - 1; j >= 0; --j)
                    {
                        if (masks[j] != null && masks[j].IsActive())
                            level.chain = new RectMaskLink(masks[j], level.chain);
                    }
                    s_Chain[node] = level;
                }
                ScratchListPool<RectMask2D>.Release(masks);
                walk.Clear();
                found = s_Chain[t];
            }
            canvas = found.canvas;
            return found.chain;
        }
    }
}
