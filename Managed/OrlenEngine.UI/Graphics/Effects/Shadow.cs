using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // An offset, tinted copy of the graphic's geometry drawn under it.
    [ComponentMenu("UI/Effects/Shadow", 14)]
    public class Shadow : BaseMeshEffect
    {
        private const float kMaxEffectDistance = 600f;

        [SerializeField] private Color m_ShadowColor = new Color(0f, 0f, 0f, 0.5f);
        [SerializeField] private Vector2 m_ShadowOffset = new Vector2(1f, -1f);
        [SerializeField] private bool m_MultiplyGraphicAlpha = true;

        protected Shadow() { }

        public Color effectColor
        {
            get { return m_ShadowColor; }
            set
            {
                m_ShadowColor = value;
                MarkGraphicGeometryDirty();
            }
        }

        public Vector2 effectDistance
        {
            get { return m_ShadowOffset; }
            set
            {
                value.x = Mathf.Clamp(value.x, -kMaxEffectDistance, kMaxEffectDistance);
                value.y = Mathf.Clamp(value.y, -kMaxEffectDistance, kMaxEffectDistance);
                if (m_ShadowOffset == value)
                    return;
                m_ShadowOffset = value;
                MarkGraphicGeometryDirty();
            }
        }

        public bool useGraphicAlpha
        {
            get { return m_MultiplyGraphicAlpha; }
            set
            {
                m_MultiplyGraphicAlpha = value;
                MarkGraphicGeometryDirty();
            }
        }

        // The range [start, end) becomes the shadow and its source vertices follow at the end of the
        // list, so drawn in order the shadow lies under them.
        protected void AppendShadowCopies(List<UIVertex> verts, Color32 color, int start, int end, float x, float y)
        {
            int needed = verts.Count * 2;
            if (verts.Capacity < needed)
                verts.Capacity = needed;
            for (int i = start; i < end; ++i)
            {
                UIVertex vt = verts[i];
                verts.Add(vt);
                Vector3 v = vt.position;
                v.x += x;
                v.y += y;
                vt.position = v;
                Color32 newColor = color;
                if (m_MultiplyGraphicAlpha)
                    newColor.a = (byte)((newColor.a * verts[i].color.a) / 255);
                vt.color = newColor;
                verts[i] = vt;
            }
        }

        protected void AppendShadow(List<UIVertex> verts, Color32 color, int start, int end, float x, float y)
        {
            int needed = verts.Count * 2;
            if (verts.Capacity < needed)
                verts.Capacity = needed;
            AppendShadowCopies(verts, color, start, end, x, y);
        }

        public override void ModifyMesh(VertexHelper vh)
        {
            if (!IsActive())
                return;
            List<UIVertex> output = ScratchListPool<UIVertex>.Get();
            vh.GetTriangleStream(output);
            AppendShadow(output, effectColor, 0, output.Count, effectDistance.x, effectDistance.y);
            vh.Clear();
            vh.AddTriangleStream(output);
            ScratchListPool<UIVertex>.Release(output);
        }
    }

    // Four shadow copies, one in each diagonal direction, under the geometry.
    [ComponentMenu("UI/Effects/Outline", 15)]
    public class Outline : Shadow
    {
        protected Outline() { }

        public override void ModifyMesh(VertexHelper vh)
        {
            if (!IsActive())
                return;
            List<UIVertex> verts = ScratchListPool<UIVertex>.Get();
            vh.GetTriangleStream(verts);
            int count = verts.Count;
            int needed = count * 5;
            if (verts.Capacity < needed)
                verts.Capacity = needed;
            Vector2 d = effectDistance;
            AppendShadowCopies(verts, effectColor, 0, count, d.x, d.y);
            AppendShadowCopies(verts, effectColor, count, count * 2, d.x, -d.y);
            AppendShadowCopies(verts, effectColor, count * 2, count * 3, -d.x, d.y);
            AppendShadowCopies(verts, effectColor, count * 3, count * 4, -d.x, -d.y);
            vh.Clear();
            vh.AddTriangleStream(verts);
            ScratchListPool<UIVertex>.Release(verts);
        }
    }

    // Copies each vertex position into the second texture coordinate for shaders that need it.
    // It applies whenever it is on the object, enabled or not.
    [ComponentMenu("UI/Effects/Position As UV1", 16)]
    public class PositionAsUV1 : BaseMeshEffect
    {
        protected PositionAsUV1() { }

        public override void ModifyMesh(VertexHelper vh)
        {
            UIVertex vert = new UIVertex();
            for (int i = 0; i < vh.GetVertexCount(); i++)
            {
                vh.ReadVertex(ref vert, i);
                vert.uv1 = new Vector2(vert.position.x, vert.position.y);
                vh.WriteVertex(vert, i);
            }
        }
    }
}
