using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // Hits the 2-D colliders under a pointer in the order the 2-D query gives them; a hit's distance
    // is the camera's distance to the hit object's transform, its sorting that of the object's
    // renderer.
    [ComponentMenu("Event/Physics 2D Raycaster")]
    [NeedsComponents(typeof(Camera))]
    public class Physics2DRaycaster : PhysicsRaycaster
    {
        public override void Raycast(UIPointerEventData eventData, List<UIRaycastResult> resultAppendList)
        {
            Camera camera = eventCamera;
            if (camera == null)
                return;
            Ray ray = camera.ScreenPointToRay(eventData.position);
            float distance = camera.farClipPlane - camera.nearClipPlane;
            AppendHits2D(Physics2D.RaycastAll(ray.origin, ray.direction, distance, finalEventMask), eventData, resultAppendList);
        }

        protected void AppendHits2D(RaycastHit2D[] hits, UIPointerEventData eventData, List<UIRaycastResult> resultAppendList)
        {
            if (hits.Length == 0)
                return;
            Vector3 cameraPosition = eventCamera.transform.position;
            for (int i = 0; i < hits.Length; ++i)
            {
                GameObject hitObject = hits[i].collider.gameObject;
                Renderer renderer = hitObject.GetComponent<Renderer>();
                UIRaycastResult result = new UIRaycastResult
                {
                    gameObject = hitObject,
                    module = this,
                    distance = Vector3.Distance(cameraPosition, hits[i].transform.position),
                    index = resultAppendList.Count,
                    worldPosition = hits[i].point,
                    worldNormal = hits[i].normal,
                    screenPosition = eventData.position,
                    depth = 0,
                    sortingLayer = renderer != null ? renderer.sortingLayerID : 0,
                    sortingOrder = renderer != null ? renderer.sortingOrder : 0,
                };
                resultAppendList.Add(result);
            }
        }
    }
}
