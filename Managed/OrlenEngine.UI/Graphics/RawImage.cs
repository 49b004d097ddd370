using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    // Any texture, or a part of it, stretched over the element's rectangle in one quad.
    [ComponentMenu("UI/Raw Image", 12)]
    public class RawImage : MaskableGraphic
    {
        [FormerlySerializedAs("m_Tex"), SerializeField] private Texture m_Texture;
        [SerializeField] private Rect m_UVRect = new Rect(0f, 0f, 1f, 1f);

        protected RawImage()
        {
            m_LegacyMeshPath = false;
        }

        // The own texture, else the material's, else the shared white one, so the element shows its
        // colour.
        public override Texture GetMainTexture()
        {
            if (m_Texture != null)
                return m_Texture;
            Material m = GetMaterial();
            if (m != null && m.mainTexture != null)
                return m.mainTexture;
            return s_WhiteTexture;
        }

        public Texture texture
        {
            get { return m_Texture; }
            set
            {
                if (m_Texture == value)
                    return;
                m_Texture = value;
                MarkGeometryDirty();
                MarkMaterialDirty();
            }
        }

        public Rect uvRect
        {
            get { return m_UVRect; }
            set
            {
                if (m_UVRect.x == value.x && m_UVRect.y == value.y && m_UVRect.width == value.width && m_UVRect.height == value.height)
                    return;
                m_UVRect = value;
                MarkGeometryDirty();
            }
        }

        // The pixel size of the part of the texture shown, whatever the parent's size.
        public override void ResizeToNative()
        {
            Texture tex = GetMainTexture();
            if (tex == null)
                return;
            int w = Mathf.RoundToInt(tex.width * m_UVRect.width);
            int h = Mathf.RoundToInt(tex.height * m_UVRect.height);
            RectTransform rect = GetRectTransform();
            rect.anchorMax = rect.anchorMin;
            rect.sizeDelta = new Vector2(w, h);
        }

        protected override void OnPopulateMesh(VertexHelper vh)
        {
            Texture tex = GetMainTexture();
            vh.Clear();
            if (tex == null)
                return;
            Rect r = GetPixelSnappedRect();
            Vector4 v = new Vector4(r.x, r.y, r.x + r.width, r.y + r.height);
            Color32 color32 = color;
            vh.AddVertex(new Vector3(v.x, v.y), color32, new Vector2(m_UVRect.xMin, m_UVRect.yMin));
            vh.AddVertex(new Vector3(v.x, v.w), color32, new Vector2(m_UVRect.xMin, m_UVRect.yMax));
            vh.AddVertex(new Vector3(v.z, v.w), color32, new Vector2(m_UVRect.xMax, m_UVRect.yMax));
            vh.AddVertex(new Vector3(v.z, v.y), color32, new Vector2(m_UVRect.xMax, m_UVRect.yMin));
            vh.AddTriangle(0, 1, 2);
            vh.AddTriangle(2, 3, 0);
        }
    }
}
