using System;
using System.Collections.Generic;
using OrlenEngine.Serialization;

namespace OrlenEngine.UI
{
    // The base of every drawn UI element. A graphic keeps a colour, a material and a raycast
    // switch, marks itself dirty when what it shows changes and, at the canvas update, fills the
    // process-wide scratch mesh and hands it, its material and its texture to its canvas renderer,
    // which copies them. Main thread only: one graphic at a time uses the scratch mesh and builder.
    [NeedsComponents(typeof(CanvasRenderer))]
    [NeedsComponents(typeof(RectTransform))]
    [SingleInstanceComponent]
    public abstract class Graphic : UIComponentBase, ICanvasRebuildable
    {
        protected static Material s_DefaultMaterial;
        protected static Texture2D s_WhiteTexture;
        private static Mesh s_SharedMesh;
        protected static VertexHelper s_SharedVertexHelper;

        [FormerlySerializedAs("m_Mat"), SerializeField] protected Material m_Material;
        [SerializeField] private Color m_Color = Color.white;
        [SerializeField] private bool m_ReceivesRaycasts = true;

        private RectTransform m_CachedRectTransform;
        private CanvasRenderer m_CachedCanvasRenderer;
        private Canvas m_CachedCanvas;
        private bool m_GeometryDirty;
        private bool m_MaterialDirty;

        protected OrlenAction m_LayoutDirtyListeners;
        protected OrlenAction m_GeometryDirtyListeners;
        protected OrlenAction m_MaterialDirtyListeners;

        private readonly TweenDriver<ColorTweenSpec> m_ColorFader;

        // The derived elements with their own geometry switch this off: their mesh always comes
        // from OnPopulateMesh(VertexHelper).
        protected bool m_LegacyMeshPath;

        static Graphic()
        {
            s_DefaultMaterial = null;
            s_WhiteTexture = null;
            s_SharedVertexHelper = new VertexHelper();
        }

        protected Graphic()
        {
            if (m_ColorFader == null)
                m_ColorFader = new TweenDriver<ColorTweenSpec>();
            m_ColorFader.Attach(this);
            m_LegacyMeshPath = true;
        }

        public static Material defaultGraphicMaterial
        {
            get
            {
                if (s_DefaultMaterial == null)
                    s_DefaultMaterial = Canvas.GetDefaultCanvasMaterial();
                return s_DefaultMaterial;
            }
        }

        public Color GetColor() { return m_Color; }

        public void SetColor(Color value)
        {
            if (ValueSetters.SetColorIfChanged(ref m_Color, value))
                MarkGeometryDirty();
        }

        public Color color { get { return GetColor(); } set { SetColor(value); } }

        public bool raycastTarget { get { return m_ReceivesRaycasts; } set { m_ReceivesRaycasts = value; } }

        public bool GeometryDirty { get { return m_GeometryDirty; } }
        public bool MaterialDirty { get { return m_MaterialDirty; } }

        // The element's place in its canvas's draw order; -1 while the canvas has not drawn it.
        public int GetDepth() { return GetCanvasRenderer().absoluteDepth; }

        public int depth { get { return GetDepth(); } }

        public RectTransform GetRectTransform()
        {
            if (ReferenceEquals(m_CachedRectTransform, null))
                m_CachedRectTransform = GetComponent<RectTransform>();
            return m_CachedRectTransform;
        }

        public RectTransform rectTransform { get { return GetRectTransform(); } }

        public CanvasRenderer GetCanvasRenderer()
        {
            if (m_CachedCanvasRenderer == null)
                m_CachedCanvasRenderer = GetComponent<CanvasRenderer>();
            return m_CachedCanvasRenderer;
        }

        public CanvasRenderer canvasRenderer { get { return GetCanvasRenderer(); } }

        public Canvas GetCanvas()
        {
            if (m_CachedCanvas == null)
                FindCanvas();
            return m_CachedCanvas;
        }

        public Canvas canvas { get { return GetCanvas(); } }

        // Keeps the last canvas when none is found, so a graphic moved out from under every canvas
        // can still leave the old canvas's set. An active graphic's ancestors are all active, so
        // the nearest canvas is the first of the search; its renderer keeps the one it found along
        // a chain of renderers, which a walk per graphic would not. An inactive one searches the
        // active objects above it.
        private void FindCanvas()
        {
            CanvasRenderer renderer = gameObject.activeInHierarchy ? GetCanvasRenderer() : null;
            if (renderer != null)
            {
                Canvas nearest = renderer.FindNearestCanvas();
                if (nearest != null)
                    m_CachedCanvas = nearest;
                return;
            }
            List<Canvas> canvases = ScratchListPool<Canvas>.Get();
            gameObject.GetComponentsInParent(false, canvases);
            if (canvases.Count > 0)
                m_CachedCanvas = canvases[0];
            ScratchListPool<Canvas>.Release(canvases);
        }

        public virtual Material GetDefaultMaterial() { return defaultGraphicMaterial; }

        public virtual Material GetMaterial()
        {
            return m_Material != null ? m_Material : GetDefaultMaterial();
        }

        public virtual void SetMaterial(Material value)
        {
            if (m_Material == value)
                return;
            m_Material = value;
            MarkMaterialDirty();
        }

        public Material material { get { return GetMaterial(); } set { SetMaterial(value); } }

        // The material after every modifier of the object (masks) had its say, in component order.
        public virtual Material GetRenderMaterial()
        {
            Material current = GetMaterial();
            List<Component> components = ScratchListPool<Component>.Get();
            GetComponents(typeof(IRenderMaterialModifier), components);
            for (int i = 0; i < components.Count; i++)
                current = (components[i] as IRenderMaterialModifier).ModifyRenderMaterial(current);
            ScratchListPool<Component>.Release(components);
            return current;
        }

        public virtual Texture GetMainTexture() { return s_WhiteTexture; }

        public virtual void MarkAllDirty()
        {
            MarkLayoutDirty();
            MarkGeometryDirty();
            MarkMaterialDirty();
        }

        public virtual void MarkLayoutDirty()
        {
            if (!IsActive())
                return;
            LayoutRootRebuild.RequestLayoutRebuild(GetRectTransform());
            if (m_LayoutDirtyListeners != null)
                m_LayoutDirtyListeners();
        }

        public virtual void MarkGeometryDirty()
        {
            if (!IsActive())
                return;
            m_GeometryDirty = true;
            CanvasRebuildRegistry.QueueGraphicRebuild(this);
            if (m_GeometryDirtyListeners != null)
                m_GeometryDirtyListeners();
        }

        public virtual void MarkMaterialDirty()
        {
            if (!IsActive())
                return;
            m_MaterialDirty = true;
            CanvasRebuildRegistry.QueueGraphicRebuild(this);
            if (m_MaterialDirtyListeners != null)
                m_MaterialDirtyListeners();
        }

        public void AddLayoutDirtyListener(OrlenAction action) { m_LayoutDirtyListeners += action; }
        public void RemoveLayoutDirtyListener(OrlenAction action) { m_LayoutDirtyListeners -= action; }
        public void AddGeometryDirtyListener(OrlenAction action) { m_GeometryDirtyListeners += action; }
        public void RemoveGeometryDirtyListener(OrlenAction action) { m_GeometryDirtyListeners -= action; }
        public void AddMaterialDirtyListener(OrlenAction action) { m_MaterialDirtyListeners += action; }
        public void RemoveMaterialDirtyListener(OrlenAction action) { m_MaterialDirtyListeners -= action; }

        // Only the stage before rendering regenerates, and only what is dirty; a culled graphic
        // keeps its flags until it is drawn again.
        public virtual void Rebuild(RebuildStage stage)
        {
            if (GetCanvasRenderer().cull)
                return;
            if (stage != RebuildStage.BeforeRender)
                return;
            if (m_GeometryDirty)
            {
                RebuildGeometry();
                m_GeometryDirty = false;
            }
            if (m_MaterialDirty)
            {
                ApplyMaterial();
                m_MaterialDirty = false;
            }
        }

        public virtual void OnLayoutRebuilt() { }

        public virtual void OnGraphicRebuilt() { }

        public Transform GetElementTransform() { return transform; }

        public bool IsElementDestroyed() { return IsDestroyed(); }

        protected virtual void ApplyMaterial()
        {
            if (!IsActive())
                return;
            CanvasRenderer renderer = GetCanvasRenderer();
            renderer.materialCount = 1;
            renderer.SetMaterial(GetRenderMaterial(), 0);
            renderer.SetTexture(GetMainTexture());
        }

        protected virtual void RebuildGeometry()
        {
            if (m_LegacyMeshPath)
                GenerateThroughMesh();
            else
                GenerateThroughHelper();
        }

        private bool HasDrawableRect()
        {
            RectTransform rect = GetRectTransform();
            return rect != null && rect.rect.width >= 0 && rect.rect.height >= 0;
        }

        private void GenerateThroughHelper()
        {
            if (HasDrawableRect())
                OnPopulateMesh(s_SharedVertexHelper);
            else
                s_SharedVertexHelper.Clear();

            List<Component> modifiers = ScratchListPool<Component>.Get();
            GetComponents(typeof(IMeshModifier), modifiers);
            for (int i = 0; i < modifiers.Count; i++)
                (modifiers[i] as IMeshModifier).ModifyMesh(s_SharedVertexHelper);
            ScratchListPool<Component>.Release(modifiers);

            s_SharedVertexHelper.WriteToMesh(GetSharedMesh());
            GetCanvasRenderer().SetMesh(GetSharedMesh());
        }

        private void GenerateThroughMesh()
        {
            Mesh mesh = GetSharedMesh();
            if (HasDrawableRect())
                OnPopulateMesh(mesh);
            else
                mesh.Clear();

            List<Component> modifiers = ScratchListPool<Component>.Get();
            GetComponents(typeof(IMeshModifier), modifiers);
            for (int i = 0; i < modifiers.Count; i++)
                (modifiers[i] as IMeshModifier).ModifyMesh(mesh);
            ScratchListPool<Component>.Release(modifiers);

            GetCanvasRenderer().SetMesh(mesh);
        }

        protected static Mesh GetSharedMesh()
        {
            if (s_SharedMesh == null)
            {
                s_SharedMesh = new Mesh();
                s_SharedMesh.name = "Shared UI Mesh";
                s_SharedMesh.hideFlags = HideFlags.HideAndDontSave;
            }
            return s_SharedMesh;
        }

        public static Mesh workerMesh { get { return GetSharedMesh(); } }

        // Retired: graphics fill a VertexHelper now; nothing calls this.
        [Obsolete("Override OnPopulateMesh(VertexHelper) instead.")]
        protected virtual void OnFillVertexList(List<UIVertex> vertices) { }

        // Kept for elements that still fill a mesh directly.
        protected virtual void OnPopulateMesh(Mesh m)
        {
            OnPopulateMesh(s_SharedVertexHelper);
            s_SharedVertexHelper.WriteToMesh(m);
        }

        // A plain quad of the element's colour over its rectangle.
        protected virtual void OnPopulateMesh(VertexHelper vh)
        {
            Rect r = GetPixelSnappedRect();
            Vector4 v = new Vector4(r.x, r.y, r.x + r.width, r.y + r.height);
            Color32 color32 = m_Color;
            vh.Clear();
            vh.AddVertex(new Vector3(v.x, v.y), color32, new Vector2(0f, 0f));
            vh.AddVertex(new Vector3(v.x, v.w), color32, new Vector2(0f, 1f));
            vh.AddVertex(new Vector3(v.z, v.w), color32, new Vector2(1f, 1f));
            vh.AddVertex(new Vector3(v.z, v.y), color32, new Vector2(1f, 0f));
            vh.AddTriangle(0, 1, 2);
            vh.AddTriangle(2, 3, 0);
        }

        // Sizes the rect transform to the content; the base has none.
        public virtual void ResizeToNative() { }

        private bool OnPixelPerfectCanvas()
        {
            Canvas c = GetCanvas();
            return c != null && c.pixelPerfect;
        }

        public Rect GetPixelSnappedRect()
        {
            if (OnPixelPerfectCanvas())
                return RectTransformUtility.PixelAdjustRect(GetRectTransform(), GetCanvas());
            return GetRectTransform().rect;
        }

        public Vector2 SnapPointToPixels(Vector2 point)
        {
            if (OnPixelPerfectCanvas())
                return RectTransformUtility.PixelAdjustPoint(point, transform, GetCanvas());
            return point;
        }

        public void FadeColorTo(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha)
        {
            FadeColorTo(targetColor, duration, ignoreTimeScale, useAlpha, true);
        }

        // Fades the canvas renderer's colour, which multiplies the vertex colours: nothing is
        // rebuilt for it.
        public virtual void FadeColorTo(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB)
        {
            CanvasRenderer renderer = GetCanvasRenderer();
            if (renderer == null || (!useRGB && !useAlpha))
                return;
            Color currentColor = renderer.GetColor();
            if (currentColor.Equals(targetColor))
                return;
            ColorTweenChannels mode = useRGB && useAlpha ? ColorTweenChannels.All
                : (useRGB ? ColorTweenChannels.ColorOnly : ColorTweenChannels.AlphaOnly);
            ColorTweenSpec spec = new ColorTweenSpec
            {
                duration = duration,
                startColor = currentColor,
                targetColor = targetColor,
                ignoreTimeScale = ignoreTimeScale,
                tweenMode = mode,
            };
            spec.AddChangeListener(renderer.SetColor);
            m_ColorFader.Run(spec);
        }

        public void FadeAlphaTo(float alpha, float duration, bool ignoreTimeScale)
        {
            FadeColorTo(BlackWithAlpha(alpha), duration, ignoreTimeScale, true, false);
        }

        private static Color BlackWithAlpha(float alpha) { return new Color(0f, 0f, 0f, alpha); }

        // Every raycast filter on the element and above it must accept the point; canvas groups
        // above one that ignores its parents are not asked, other filters still are.
        public virtual bool AcceptsRaycast(Vector2 sp, Camera eventCamera)
        {
            if (!isActiveAndEnabled)
                return false;
            Transform t = transform;
            List<Component> components = ScratchListPool<Component>.Get();
            bool ignoreParentGroups = false;
            bool accepted = true;
            while (t != null && accepted)
            {
                t.GetComponents(components);
                for (int i = 0; i < components.Count; i++)
                {
                    IRaycastFilter filter = components[i] as IRaycastFilter;
                    if (filter == null)
                        continue;
                    CanvasGroup group = components[i] as CanvasGroup;
                    if (group != null)
                    {
                        if (ignoreParentGroups)
                            continue;
                        ignoreParentGroups = group.ignoreParentGroups;
                    }
                    if (!filter.AcceptsRaycastAt(sp, eventCamera))
                    {
                        accepted = false;
                        break;
                    }
                }
                t = t.parent;
            }
            ScratchListPool<Component>.Release(components);
            return accepted;
        }

        protected override void OnEnable()
        {
            base.OnEnable();
            // A mask counts for the stencil only while its graphic is active.
            MaskSearchPass.Invalidate();
            FindCanvas();
            CanvasGraphicRegistry.AddGraphic(GetCanvas(), this);
            if (s_WhiteTexture == null)
                s_WhiteTexture = Texture2D.whiteTexture;
            MarkAllDirty();
        }

        protected override void OnDisable()
        {
            MaskSearchPass.Invalidate();
            CanvasGraphicRegistry.RemoveGraphic(GetCanvas(), this);
            CanvasRebuildRegistry.DequeueElement(this);
            if (GetCanvasRenderer() != null)
                GetCanvasRenderer().Clear();
            LayoutRootRebuild.RequestLayoutRebuild(GetRectTransform());
            base.OnDisable();
        }

        protected override void OnBeforeTransformParentChanged()
        {
            CanvasGraphicRegistry.RemoveGraphic(GetCanvas(), this);
            LayoutRootRebuild.RequestLayoutRebuild(GetRectTransform());
        }

        protected override void OnTransformParentChanged()
        {
            base.OnTransformParentChanged();
            if (!IsActive())
                return;
            FindCanvas();
            CanvasGraphicRegistry.AddGraphic(GetCanvas(), this);
            MarkAllDirty();
        }

        protected override void OnCanvasHierarchyChanged()
        {
            Canvas previous = m_CachedCanvas;
            FindCanvas();
            if (previous != m_CachedCanvas)
            {
                CanvasGraphicRegistry.RemoveGraphic(previous, this);
                CanvasGraphicRegistry.AddGraphic(GetCanvas(), this);
            }
        }

        // A size change that layout itself made queues no further layout.
        protected override void OnRectTransformDimensionsChange()
        {
            if (!gameObject.activeInHierarchy)
                return;
            MarkGeometryDirty();
            if (!CanvasRebuildRegistry.IsLayoutRebuildRunning())
                MarkLayoutDirty();
        }

        protected override void OnDidApplyAnimationProperties()
        {
            MarkAllDirty();
        }
    }
}
