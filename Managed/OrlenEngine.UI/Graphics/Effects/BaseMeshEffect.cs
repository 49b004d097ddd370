using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // The base of geometry effects: enabling, disabling or animating one asks its graphic for a
    // new mesh.
    [RunInEditor]
    public abstract class BaseMeshEffect : UIComponentBase, IMeshModifier
    {
        private Graphic m_Graphic;

        protected Graphic GetGraphic()
        {
            if (m_Graphic == null)
                m_Graphic = GetComponent<Graphic>();
            return m_Graphic;
        }

        protected Graphic graphic { get { return GetGraphic(); } }

        protected void MarkGraphicGeometryDirty()
        {
            if (GetGraphic() != null)
                GetGraphic().MarkGeometryDirty();
        }

        protected override void OnEnable()
        {
            base.OnEnable();
            MarkGraphicGeometryDirty();
        }

        protected override void OnDisable()
        {
            MarkGraphicGeometryDirty();
            base.OnDisable();
        }

        protected override void OnDidApplyAnimationProperties()
        {
            MarkGraphicGeometryDirty();
            base.OnDidApplyAnimationProperties();
        }

        // The builder goes back to the pools whether or not the effect succeeds.
        public virtual void ModifyMesh(Mesh mesh)
        {
            VertexHelper vh = new VertexHelper(mesh);
            try
            {
                ModifyMesh(vh);
                vh.WriteToMesh(mesh);
            }
            finally
            {
                vh.Dispose();
            }
        }

        public abstract void ModifyMesh(VertexHelper vh);
    }

    // Retired base of vertex-list effects; nothing uses it.
    public abstract class BaseVertexEffect
    {
        public abstract void ModifyVertices(List<UIVertex> vertices);
    }
}
