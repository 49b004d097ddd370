using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    public enum RenderMode
    {
        ScreenSpaceOverlay = 0,
        ScreenSpaceCamera = 1,
        WorldSpace = 2,
    }

    // The component at the root of a piece of UI. Its state lives in the engine; the managed side
    // holds only the class-wide will-render event, raised by the engine once a frame before it
    // batches the canvases.
    public sealed class Canvas : Behaviour
    {
        public delegate void WillRenderCanvases();

        public static event WillRenderCanvases willRenderCanvases;

        public extern RenderMode renderMode
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern bool isRootCanvas
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public extern Camera worldCamera
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern float scaleFactor
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern float referencePixelsPerUnit
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern bool pixelPerfect
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern int renderOrder
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public extern bool overrideSorting
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        // Kept in 16 bits.
        public extern int sortingOrder
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern int sortingLayerID
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern Material GetDefaultCanvasMaterial();

        // Called by the engine by name once a frame, before the batches of every root canvas.
        static void SendWillRenderCanvases()
        {
            WillRenderCanvases handlers = willRenderCanvases;
            if (handlers != null)
                handlers();
        }

        public static void ForceUpdateCanvases()
        {
            SendWillRenderCanvases();
        }
    }

    // Fades, disables and lets raycasts through a part of the UI below it.
    public sealed class CanvasGroup : Behaviour, IRaycastFilter
    {
        public extern float alpha
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern bool interactable
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern bool blocksRaycasts
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern bool ignoreParentGroups
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        // The UI library's raycast filter asks this; the point and camera do not matter: the whole
        // group blocks raycasts or none of it.
        public bool AcceptsRaycastAt(Vector2 sp, Camera eventCamera) { return blocksRaycasts; }

        public bool AcceptsRaycast(Vector2 sp, Camera eventCamera) { return AcceptsRaycastAt(sp, eventCamera); }
    }

    // What a UI graphic hands the canvas to draw: geometry, materials, a texture, a colour and an
    // optional clip rectangle.
    public sealed class CanvasRenderer : Component
    {
        public void SetColor(Color color) { INTERNAL_CALL_SetColor(this, ref color); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_SetColor(CanvasRenderer self, ref Color color);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern Color GetColor();

        public void EnableRectClipping(Rect rect) { INTERNAL_CALL_EnableRectClipping(this, ref rect); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_EnableRectClipping(CanvasRenderer self, ref Rect rect);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void DisableRectClipping();

        public extern bool hasPopInstruction
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern int materialCount
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void SetMaterial(Material material, int index);

        // The first material with its texture, keeping any others.
        public void SetMaterial(Material material, Texture texture)
        {
            materialCount = Mathf.Max(1, materialCount);
            SetMaterial(material, 0);
            SetTexture(texture);
        }

        public extern int popMaterialCount
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void SetPopMaterial(Material material, int index);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void SetTexture(Texture texture);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void SetMesh(Mesh mesh);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void Clear();

        public static void SplitUIVertexStreams(List<UIVertex> verts, List<Vector3> positions, List<Color32> colors, List<Vector2> uv0S,
                                                List<Vector2> uv1S, List<Vector3> normals, List<Vector4> tangents, List<int> indicies)
        {
            SplitUIVertexStreamsInternal(verts, positions, colors, uv0S, uv1S, normals, tangents);
            SplitIndiciesStreamsInternal(verts, indicies);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void SplitUIVertexStreamsInternal(object verts, object positions, object colors, object uv0S, object uv1S,
                                                                object normals, object tangents);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void SplitIndiciesStreamsInternal(object verts, object indicies);

        public static void CreateUIVertexStream(List<UIVertex> verts, List<Vector3> positions, List<Color32> colors, List<Vector2> uv0S,
                                                List<Vector2> uv1S, List<Vector3> normals, List<Vector4> tangents, List<int> indicies)
        {
            CreateUIVertexStreamInternal(verts, positions, colors, uv0S, uv1S, normals, tangents, indicies);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void CreateUIVertexStreamInternal(object verts, object positions, object colors, object uv0S, object uv1S,
                                                                object normals, object tangents, object indicies);

        public static void AddUIVertexStream(List<UIVertex> verts, List<Vector3> positions, List<Color32> colors, List<Vector2> uv0S,
                                             List<Vector2> uv1S, List<Vector3> normals, List<Vector4> tangents)
        {
            SplitUIVertexStreamsInternal(verts, positions, colors, uv0S, uv1S, normals, tangents);
        }

        public extern bool cull
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        // -1 when the renderer is on no canvas.
        public extern int absoluteDepth
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        // The nearest canvas component on this object or up its parents, or null. Kept by the
        // renderer until a canvas comes or goes or it moves, so a chain of renderers finds its
        // canvases in time linear in the chain.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern Canvas FindNearestCanvas();

        public extern bool hasMoved
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }
    }
}
