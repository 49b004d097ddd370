using System;
using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // Hits the 3-D colliders under a pointer, seen through the camera of its own object (or the
    // main camera), nearest first.
    [ComponentMenu("Event/Physics Raycaster")]
    [NeedsComponents(typeof(Camera))]
    public class PhysicsRaycaster : RaycasterBase
    {
        // The depth and final mask of a raycaster without a camera.
        protected const int kNoCameraDepth = 0xFFFFFF;
        protected const int kNoEventMaskSet = -1;

        protected Camera m_EventCamera;

        [SerializeField]
        protected LayerMask m_EventMask = kNoEventMaskSet;

        private static Comparison<RaycastHit> s_DistanceComparer;

        public override Camera eventCamera
        {
            get
            {
                if (m_EventCamera == null)
                    m_EventCamera = GetComponent<Camera>();
                return m_EventCamera != null ? m_EventCamera : Camera.main;
            }
        }

        public virtual int depth { get { return eventCamera != null ? (int)eventCamera.depth : kNoCameraDepth; } }

        public int finalEventMask { get { return eventCamera != null ? eventCamera.cullingMask & m_EventMask : kNoEventMaskSet; } }

        public LayerMask eventMask
        {
            get { return m_EventMask; }
            set { m_EventMask = value; }
        }

        public override void Raycast(UIPointerEventData eventData, List<UIRaycastResult> resultAppendList)
        {
            Camera camera = eventCamera;
            if (camera == null)
                return;
            Ray ray = camera.ScreenPointToRay(eventData.position);
            float distance = camera.farClipPlane - camera.nearClipPlane;
            AppendHits(Physics.RaycastAll(ray, distance, finalEventMask), eventData, resultAppendList);
        }

        // The query's hits, nearest first, each numbered by the list's count before it.
        protected void AppendHits(RaycastHit[] hits, UIPointerEventData eventData, List<UIRaycastResult> resultAppendList)
        {
            if (hits.Length > 1)
            {
                if (s_DistanceComparer == null)
                    s_DistanceComparer = CompareDistances;
                Array.Sort(hits, s_DistanceComparer);
            }
            for (int i = 0; i < hits.Length; ++i)
            {
                UIRaycastResult result = new UIRaycastResult
                {
                    gameObject = hits[i].collider.gameObject,
                    module = this,
                    distance = hits[i].distance,
                    index = resultAppendList.Count,
                    worldPosition = hits[i].point,
                    worldNormal = hits[i].normal,
                    screenPosition = eventData.position,
                    depth = 0,
                    sortingLayer = 0,
                    sortingOrder = 0,
                };
                resultAppendList.Add(result);
            }
        }

        private static int CompareDistances(RaycastHit r1, RaycastHit r2) { return r1.distance.CompareTo(r2.distance); }
    }
}
