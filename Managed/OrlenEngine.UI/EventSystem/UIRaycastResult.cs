using System.Text;

namespace OrlenEngine.UI
{
    // One hit under a pointer, copied by value into the event system's hit list.
    public struct UIRaycastResult
    {
        private GameObject m_GameObject;
        public RaycasterBase module;
        public float distance;
        public float index;
        public int depth;
        public int sortingLayer;
        public int sortingOrder;
        public Vector3 worldPosition;
        public Vector3 worldNormal;
        public Vector2 screenPosition;

        public GameObject gameObject
        {
            get { return m_GameObject; }
            set { m_GameObject = value; }
        }

        public bool isValid { get { return module != null && gameObject != null; } }

        public void Clear()
        {
            gameObject = null;
            module = null;
            distance = 0;
            index = 0;
            depth = 0;
            sortingLayer = 0;
            sortingOrder = 0;
            worldPosition = Vector3.zero;
            worldNormal = Vector3.up;
            screenPosition = Vector2.zero;
        }

        public override string ToString()
        {
            if (!isValid)
                return "";
            Camera camera = module.GetComponent<Camera>();
            return new StringBuilder()
                .AppendLine("object: " + gameObject)
                .AppendLine("raycaster: " + module)
                .AppendLine("camera: " + (camera != null ? camera.ToString() : "none"))
                .AppendLine("distance: " + distance)
                .AppendLine("index: " + index)
                .AppendLine("depth: " + depth)
                .AppendLine("world normal: " + worldNormal)
                .AppendLine("world position: " + worldPosition)
                .AppendLine("screen position: " + screenPosition)
                .AppendLine("sort order priority: " + module.sortOrderPriority)
                .AppendLine("render order priority: " + module.renderOrderPriority)
                .AppendLine("sorting layer: " + sortingLayer)
                .AppendLine("sorting order: " + sortingOrder)
                .ToString();
        }
    }
}
