using System;
using System.Collections.Generic;
using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    // The raycaster of a canvas: the graphics of its canvas whose rectangles hold the point and
    // whose filters accept it, deepest-drawn first, optionally without back-facing ones and those
    // hidden behind colliders.
    [ComponentMenu("Event/Graphic Raycaster")]
    [NeedsComponents(typeof(Canvas))]
    public class GraphicRaycaster : RaycasterBase
    {
        public enum BlockingObjectsKind
        {
            None = 0,
            TwoD = 1,
            ThreeD = 2,
            All = 3,
        }

        private const float kNoCameraBlockingDistance = 100.0f;

        [FormerlySerializedAs("ignoreReversedGraphics"), SerializeField] private bool m_IgnoreReversedGraphics = true;
        [FormerlySerializedAs("blockingObjects"), SerializeField] private BlockingObjectsKind m_BlockingObjects = BlockingObjectsKind.None;
        [SerializeField] protected LayerMask m_BlockingMask = -1;

        private Canvas m_Canvas;
        [NonSerialized] private readonly List<Graphic> m_HitScratch = new List<Graphic>();
        [NonSerialized] private static readonly List<Graphic> s_SortScratch = new List<Graphic>();
        private static Comparison<Graphic> s_DeepestFirst;

        protected GraphicRaycaster() { }

        public bool ignoreReversedGraphics { get { return m_IgnoreReversedGraphics; } set { m_IgnoreReversedGraphics = value; } }
        public BlockingObjectsKind blockingObjects { get { return m_BlockingObjects; } set { m_BlockingObjects = value; } }
        public LayerMask blockingMask { get { return m_BlockingMask; } set { m_BlockingMask = value; } }

        private Canvas canvas
        {
            get
            {
                if (m_Canvas == null)
                    m_Canvas = GetComponent<Canvas>();
                return m_Canvas;
            }
        }

        public override int sortOrderPriority
        {
            get { return canvas.renderMode == RenderMode.ScreenSpaceOverlay ? canvas.sortingOrder : base.sortOrderPriority; }
        }

        public override int renderOrderPriority
        {
            get { return canvas.renderMode == RenderMode.ScreenSpaceOverlay ? canvas.renderOrder : base.renderOrderPriority; }
        }

        // None for overlays and camera canvases without a camera; a world canvas without one uses
        // the main camera.
        public Camera GetEventCamera()
        {
            RenderMode mode = canvas.renderMode;
            if (mode == RenderMode.ScreenSpaceOverlay || (mode == RenderMode.ScreenSpaceCamera && canvas.worldCamera == null))
                return null;
            return canvas.worldCamera != null ? canvas.worldCamera : Camera.main;
        }

        public override Camera eventCamera { get { return GetEventCamera(); } }

        public override void Raycast(UIPointerEventData eventData, List<UIRaycastResult> resultAppendList)
        {
            if (canvas == null)
                return;
            Vector2 screenPoint = eventData.position;
            Camera cam = GetEventCamera();
            Vector2 viewportPoint = cam == null
                ? new Vector2(screenPoint.x / Screen.width, screenPoint.y / Screen.height)
                : (Vector2)cam.ScreenToViewportPoint(screenPoint);
            if (viewportPoint.x < 0f || viewportPoint.y < 0f || viewportPoint.x > 1f || viewportPoint.y > 1f)
                return;

            float hitDistance = float.MaxValue;
            Ray ray = new Ray();
            if (cam != null)
                ray = cam.ScreenPointToRay(screenPoint);
            bool overlay = canvas.renderMode == RenderMode.ScreenSpaceOverlay;
            if (!overlay && m_BlockingObjects != BlockingObjectsKind.None)
                hitDistance = BlockingDistance(cam, ray, hitDistance);

            m_HitScratch.Clear();
            CollectHits(canvas, cam, screenPoint, m_HitScratch);
            for (int i = 0; i < m_HitScratch.Count; ++i)
            {
                GameObject go = m_HitScratch[i].gameObject;
                if (m_IgnoreReversedGraphics)
                {
                    Vector3 dir = go.transform.rotation * Vector3.forward;
                    Vector3 reference = cam == null ? Vector3.forward : cam.transform.rotation * Vector3.forward;
                    if (Vector3.Dot(reference, dir) <= 0f)
                        continue;
                }
                float distance = 0f;
                if (cam != null && !overlay)
                {
                    Transform trans = go.transform;
                    Vector3 forward = trans.forward;
                    distance = Vector3.Dot(forward, trans.position - ray.origin) / Vector3.Dot(forward, ray.direction);
                    if (distance < 0f)
                        continue;
                }
                if (distance >= hitDistance)
                    continue;
                resultAppendList.Add(new UIRaycastResult
                {
                    gameObject = go,
                    module = this,
                    distance = distance,
                    index = resultAppendList.Count,
                    depth = m_HitScratch[i].GetDepth(),
                    sortingLayer = canvas.sortingLayerID,
                    sortingOrder = canvas.sortingOrder,
                    worldPosition = Vector3.zero,
                    worldNormal = Vector3.zero,
                    screenPosition = screenPoint,
                });
            }
        }

        // With both kinds a 2D hit replaces the 3D distance, nearer or not.
        private float BlockingDistance(Camera cam, Ray ray, float hitDistance)
        {
            float dist = cam != null ? cam.farClipPlane - cam.nearClipPlane : kNoCameraBlockingDistance;
            if (m_BlockingObjects == BlockingObjectsKind.ThreeD || m_BlockingObjects == BlockingObjectsKind.All)
            {
                RaycastHit hit;
                hitDistance = Physics.Raycast(ray, out hit, dist, m_BlockingMask) ? hit.distance : float.MaxValue;
            }
            if (m_BlockingObjects == BlockingObjectsKind.TwoD || m_BlockingObjects == BlockingObjectsKind.All)
            {
                RaycastHit2D hit = Physics2D.Raycast(ray.origin, ray.direction, dist, m_BlockingMask);
                if (hit.collider != null)
                    hitDistance = hit.fraction * dist;
            }
            return hitDistance;
        }

        // Cheap tests first: drawn and switched on, then the rectangle, then the filter walk.
        public static void CollectHits(Canvas canvas, Camera eventCamera, Vector2 pointerPosition, List<Graphic> results)
        {
            IList<Graphic> graphics = CanvasGraphicRegistry.GraphicsOf(canvas);
            for (int i = 0; i < graphics.Count; ++i)
            {
                Graphic graphic = graphics[i];
                if (graphic.GetDepth() == -1 || !graphic.raycastTarget)
                    continue;
                if (!RectTransformUtility.RectangleContainsScreenPoint(graphic.rectTransform, pointerPosition, eventCamera))
                    continue;
                if (graphic.AcceptsRaycast(pointerPosition, eventCamera))
                    s_SortScratch.Add(graphic);
            }
            if (s_DeepestFirst == null)
                s_DeepestFirst = DeepestFirst;
            s_SortScratch.Sort(s_DeepestFirst);
            results.AddRange(s_SortScratch);
            s_SortScratch.Clear();
        }

        private static int DeepestFirst(Graphic g1, Graphic g2) { return g2.GetDepth().CompareTo(g1.GetDepth()); }
    }
}
