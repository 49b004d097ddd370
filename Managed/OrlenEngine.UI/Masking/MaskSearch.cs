using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // The hierarchy searches of masking: stencil depths and roots, clip parents and mask chains,
    // and the notices that make the elements below a mask look again.
    public static class MaskSearch
    {
        // Every stencil-maskable component below the mask (not on its own object) recounts.
        public static void NotifyStencilMaskChanged(Component mask)
        {
            List<Component> components = ScratchListPool<Component>.Get();
            mask.GetComponentsInChildren(components);
            for (int i = 0; i < components.Count; ++i)
            {
                if (components[i] == null || components[i].gameObject == mask.gameObject)
                    continue;
                IStencilMaskable maskable = components[i] as IStencilMaskable;
                if (maskable != null)
                    maskable.RefreshStencil();
            }
            ScratchListPool<Component>.Release(components);
        }

        // The nearest canvas that sorts on its own, else the topmost canvas: where stencil counting
        // starts again.
        public static Transform FindStencilRootCanvas(Transform start)
        {
            if (start == null)
                return null;
            List<Canvas> canvases = ScratchListPool<Canvas>.Get();
            Transform topmost = null;
            Transform t = start;
            while (t != null)
            {
                t.GetComponents(canvases);
                for (int i = 0; i < canvases.Count; ++i)
                {
                    if (canvases[i].overrideSorting)
                    {
                        ScratchListPool<Canvas>.Release(canvases);
                        return t;
                    }
                }
                if (canvases.Count > 0)
                    topmost = t;
                t = t.parent;
            }
            ScratchListPool<Canvas>.Release(canvases);
            return topmost;
        }

        // Active masks with an active graphic on the ancestors of the transform, up to and with the
        // stop transform; at most one per object.
        public static int CountStencilMasksAbove(Transform transform, Transform stopAfter)
        {
            if (transform == stopAfter)
                return 0;
            int depth = 0;
            List<Mask> masks = ScratchListPool<Mask>.Get();
            Transform t = transform.parent;
            while (t != null)
            {
                if (HasDrawingMask(t, masks))
                    ++depth;
                if (t == stopAfter)
                    break;
                t = t.parent;
            }
            ScratchListPool<Mask>.Release(masks);
            return depth;
        }

        // The stencil depth of the element at t: the drawing masks above it up to its stencil root
        // canvas. Within a pass each level's count is kept, so a chain of n elements costs n levels.
        internal static int StencilDepthOf(Transform t)
        {
            if (!MaskSearchPass.active || t == null)
                return CountStencilMasksAbove(t, FindStencilRootCanvas(t));
            MaskSearchPass.StencilLevel level = MaskSearchPass.StencilAt(t);
            Transform root = level.sortingRoot != null ? level.sortingRoot : level.topmostCanvas;
            if (root == t)
                return 0;
            // The count runs from t's parent up to and with the root: the masks to the top from the
            // parent less those above the root.
            Transform parent = t.parent;
            int fromParent = parent != null ? MaskSearchPass.StencilAt(parent).masksToTop : 0;
            Transform aboveRoot = root != null ? root.parent : null;
            return fromParent - (aboveRoot != null ? MaskSearchPass.StencilAt(aboveRoot).masksToTop : 0);
        }

        // Whether the object has a mask that is active and whose graphic is active: one that draws
        // its stencil bit. The list is scratch.
        internal static bool HasDrawingMask(Transform t, List<Mask> masks)
        {
            t.GetComponents(masks);
            for (int i = 0; i < masks.Count; ++i)
            {
                if (masks[i] != null && masks[i].IsActive() && masks[i].graphic != null && masks[i].graphic.IsActive())
                    return true;
            }
            return false;
        }

        internal static bool HasCanvasOn(Transform t)
        {
            Canvas c = t.GetComponent<Canvas>();
            return c != null;
        }

        // The first present and active rect mask of the object; the list is scratch.
        internal static RectMask2D FirstActiveRectMask(Transform t, List<RectMask2D> masks)
        {
            t.GetComponents(masks);
            for (int i = 0; i < masks.Count; ++i)
            {
                if (masks[i] != null && masks[i].IsActive())
                    return masks[i];
            }
            return null;
        }

        // The first active rect mask above the element (never on its own object), not looking past a
        // canvas.
        public static RectMask2D FindClipParent(IRectClippable clippable)
        {
            Transform start = clippable.GetRectTransform().parent;
            if (MaskSearchPass.active)
                return MaskSearchPass.ClipMaskAt(start);
            List<RectMask2D> masks = ScratchListPool<RectMask2D>.Get();
            RectMask2D found = null;
            Transform t = start;
            while (t != null && found == null)
            {
                found = FirstActiveRectMask(t, masks);
                if (HasCanvasOn(t))
                    break;
                t = t.parent;
            }
            ScratchListPool<RectMask2D>.Release(masks);
            return found;
        }

        // The mask itself and the active rect masks above it up to and with the first canvas object;
        // returns that object's canvas, or null when there is none.
        public static Canvas CollectRectMasks(RectMask2D mask, List<RectMask2D> masks)
        {
            masks.Clear();
            List<RectMask2D> onObject = ScratchListPool<RectMask2D>.Get();
            Transform t = mask.transform;
            while (t != null)
            {
                t.GetComponents(onObject);
                for (int i = 0; i < onObject.Count; ++i)
                {
                    if (onObject[i] != null && onObject[i].IsActive())
                        masks.Add(onObject[i]);
                }
                Canvas canvas = t.GetComponent<Canvas>();
                if (canvas != null)
                {
                    ScratchListPool<RectMask2D>.Release(onObject);
                    return canvas;
                }
                t = t.parent;
            }
            ScratchListPool<RectMask2D>.Release(onObject);
            return null;
        }

        // Every clippable below the mask (not on its own object) finds its clip parent again.
        public static void NotifyRectMaskChanged(Component mask)
        {
            List<Component> components = ScratchListPool<Component>.Get();
            mask.GetComponentsInChildren(components);
            for (int i = 0; i < components.Count; ++i)
            {
                if (components[i] == null || components[i].gameObject == mask.gameObject)
                    continue;
                IRectClippable clippable = components[i] as IRectClippable;
                if (clippable != null)
                    clippable.RefreshClipParent();
            }
            ScratchListPool<Component>.Release(components);
        }
    }
}
