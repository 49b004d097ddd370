using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // A string in a font on a canvas: the engine's text generator lays it out, and the glyph quads
    // it returns are scaled to canvas units and pixel-rounded into the element's mesh. The text
    // regenerates when its font's glyph texture is rebuilt.
    [ComponentMenu("UI/Text", 10)]
    public class Text : MaskableGraphic, ILayoutSizeSource
    {
        [SerializeField] private TextFontSettings m_FontSettings = TextFontSettings.DefaultFontSettings;
        [FieldTextArea(3, 10), SerializeField] protected string m_Text = string.Empty;

        private TextGenerator m_CachedGenerator;
        private TextGenerator m_CachedLayoutGenerator;
        // Set while this text populates its mesh: a texture rebuild the population itself causes
        // must not invalidate it.
        private bool m_IgnoreFontTextureRebuild;
        private readonly UIVertex[] m_QuadScratch = new UIVertex[4];

        protected Text()
        {
            m_LegacyMeshPath = false;
        }

        public TextGenerator cachedGenerator
        {
            get
            {
                if (m_CachedGenerator == null)
                    m_CachedGenerator = m_Text.Length != 0 ? new TextGenerator(m_Text.Length) : new TextGenerator();
                return m_CachedGenerator;
            }
        }

        public TextGenerator cachedLayoutGenerator
        {
            get
            {
                if (m_CachedLayoutGenerator == null)
                    m_CachedLayoutGenerator = new TextGenerator();
                return m_CachedLayoutGenerator;
            }
        }

        // The font's own texture first, so glyphs show without a material of their own.
        public override Texture GetMainTexture()
        {
            Font f = font;
            if (f != null && f.material != null && f.material.mainTexture != null)
                return f.material.mainTexture;
            if (m_Material != null)
                return m_Material.mainTexture;
            return base.GetMainTexture();
        }

        public Font font
        {
            get { return m_FontSettings.font; }
            set
            {
                if (m_FontSettings.font == value)
                    return;
                FontTextureWatcher.UntrackText(this);
                m_FontSettings.font = value;
                FontTextureWatcher.TrackText(this);
                MarkAllDirty();
            }
        }

        // Clearing a shown string changes only the vertices: the layout keeps its sizes until the
        // next string.
        public virtual string text
        {
            get { return m_Text; }
            set
            {
                if (string.IsNullOrEmpty(value))
                {
                    if (string.IsNullOrEmpty(m_Text))
                        return;
                    m_Text = string.Empty;
                    MarkGeometryDirty();
                    return;
                }
                if (string.CompareOrdinal(m_Text, value) == 0)
                    return;
                m_Text = value;
                MarkGeometryDirty();
                MarkLayoutDirty();
            }
        }

        private void SettingChanged()
        {
            MarkGeometryDirty();
            MarkLayoutDirty();
        }

        public bool richText { get { return m_FontSettings.richText; } set { if (m_FontSettings.richText == value) return; m_FontSettings.richText = value; SettingChanged(); } }
        public bool bestFit { get { return m_FontSettings.bestFit; } set { if (m_FontSettings.bestFit == value) return; m_FontSettings.bestFit = value; SettingChanged(); } }
        public int bestFitMinSize { get { return m_FontSettings.minSize; } set { if (m_FontSettings.minSize == value) return; m_FontSettings.minSize = value; SettingChanged(); } }
        public int bestFitMaxSize { get { return m_FontSettings.maxSize; } set { if (m_FontSettings.maxSize == value) return; m_FontSettings.maxSize = value; SettingChanged(); } }
        public TextAnchor alignment { get { return m_FontSettings.alignment; } set { if (m_FontSettings.alignment == value) return; m_FontSettings.alignment = value; SettingChanged(); } }
        public int fontSize { get { return m_FontSettings.fontSize; } set { if (m_FontSettings.fontSize == value) return; m_FontSettings.fontSize = value; SettingChanged(); } }
        public int horizontalOverflow { get { return m_FontSettings.horizontalOverflow; } set { if (m_FontSettings.horizontalOverflow == value) return; m_FontSettings.horizontalOverflow = value; SettingChanged(); } }
        public int verticalOverflow { get { return m_FontSettings.verticalOverflow; } set { if (m_FontSettings.verticalOverflow == value) return; m_FontSettings.verticalOverflow = value; SettingChanged(); } }
        public float lineSpacing { get { return m_FontSettings.lineSpacing; } set { if (m_FontSettings.lineSpacing == value) return; m_FontSettings.lineSpacing = value; SettingChanged(); } }
        public FontStyle fontStyle { get { return m_FontSettings.fontStyle; } set { if (m_FontSettings.fontStyle == value) return; m_FontSettings.fontStyle = value; SettingChanged(); } }

        // Generator units per canvas unit: a dynamic font renders at the canvas's scale, a font of
        // fixed size is scaled from its own size to the one asked for.
        public float pixelsPerUnit
        {
            get
            {
                Canvas c = GetCanvas();
                if (c == null)
                    return 1f;
                Font f = font;
                if (f == null || f.dynamic)
                    return c.scaleFactor;
                if (m_FontSettings.fontSize <= 0 || f.fontSize <= 0)
                    return 1f;
                return f.fontSize / (float)m_FontSettings.fontSize;
            }
        }

        protected override void OnEnable()
        {
            base.OnEnable();
            cachedGenerator.Invalidate();
            FontTextureWatcher.TrackText(this);
        }

        protected override void OnDisable()
        {
            FontTextureWatcher.UntrackText(this);
            base.OnDisable();
        }

        // Called by the font texture watcher.
        public void OnFontTextureRebuilt()
        {
            if (!this)
            {
                FontTextureWatcher.UntrackText(this);
                return;
            }
            if (m_IgnoreFontTextureRebuild)
                return;
            cachedGenerator.Invalidate();
            if (!IsActive())
                return;
            // Mid-rebuild the geometry is regenerated in place: queuing it again would be refused.
            if (CanvasRebuildRegistry.IsGraphicRebuildRunning() || CanvasRebuildRegistry.IsLayoutRebuildRunning())
                RebuildGeometry();
            else
                MarkAllDirty();
        }

        public TextGenerationSettings BuildGenerationSettings(Vector2 extents)
        {
            TextGenerationSettings settings = new TextGenerationSettings();
            settings.extents = extents;
            Font f = font;
            if (f != null && f.dynamic)
            {
                settings.fontSize = m_FontSettings.fontSize;
                settings.bestFitMinSize = m_FontSettings.minSize;
                settings.bestFitMaxSize = m_FontSettings.maxSize;
            }
            settings.textAnchor = m_FontSettings.alignment;
            settings.scaleFactor = pixelsPerUnit;
            settings.color = GetColor();
            settings.font = f;
            settings.pivot = GetRectTransform().pivot;
            settings.richText = m_FontSettings.richText;
            settings.lineSpacing = m_FontSettings.lineSpacing;
            settings.fontStyle = m_FontSettings.fontStyle;
            settings.bestFit = m_FontSettings.bestFit;
            settings.updateBounds = false;
            settings.horizontalOverflow = m_FontSettings.horizontalOverflow;
            settings.verticalOverflow = m_FontSettings.verticalOverflow;
            return settings;
        }

        public static Vector2 GetAnchorPivot(TextAnchor anchor)
        {
            switch (anchor)
            {
                case TextAnchor.UpperLeft: return new Vector2(0f, 1f);
                case TextAnchor.UpperCenter: return new Vector2(0.5f, 1f);
                case TextAnchor.UpperRight: return new Vector2(1f, 1f);
                case TextAnchor.MiddleLeft: return new Vector2(0f, 0.5f);
                case TextAnchor.MiddleCenter: return new Vector2(0.5f, 0.5f);
                case TextAnchor.MiddleRight: return new Vector2(1f, 0.5f);
                case TextAnchor.LowerLeft: return new Vector2(0f, 0f);
                case TextAnchor.LowerCenter: return new Vector2(0.5f, 0f);
                case TextAnchor.LowerRight: return new Vector2(1f, 0f);
                default: return Vector2.zero;
            }
        }

        // Without a font the previous mesh stays on the renderer.
        protected override void RebuildGeometry()
        {
            if (font == null)
                return;
            base.RebuildGeometry();
        }

        protected override void OnPopulateMesh(VertexHelper toFill)
        {
            if (font == null)
                return;
            m_IgnoreFontTextureRebuild = true;
            try
            {
                FillGlyphQuads(toFill);
            }
            finally
            {
                m_IgnoreFontTextureRebuild = false;
            }
        }

        private void FillGlyphQuads(VertexHelper toFill)
        {
            Rect rect = GetRectTransform().rect;
            TextGenerationSettings settings = BuildGenerationSettings(rect.size);
            cachedGenerator.Populate(text, settings);

            // The corner the alignment holds still is pixel-snapped, and every glyph moves with it.
            Vector2 pivot = GetAnchorPivot(settings.textAnchor);
            Vector2 referencePoint = new Vector2(pivot.x == 1f ? rect.xMax : rect.xMin, pivot.y == 0f ? rect.yMin : rect.yMax);
            Vector2 roundingOffset = SnapPointToPixels(referencePoint) - referencePoint;

            IList<UIVertex> verts = cachedGenerator.verts;
            float unitsPerPixel = 1f / pixelsPerUnit;
            // The generator's last quad is never drawn.
            int count = verts.Count - 4;
            toFill.Clear();
            bool offset = roundingOffset != Vector2.zero;
            for (int i = 0; i < count; i++)
            {
                int corner = i & 3;
                m_QuadScratch[corner] = verts[i];
                m_QuadScratch[corner].position *= unitsPerPixel;
                if (offset)
                {
                    m_QuadScratch[corner].position.x += roundingOffset.x;
                    m_QuadScratch[corner].position.y += roundingOffset.y;
                }
                if (corner == 3)
                    toFill.AddQuad(m_QuadScratch);
            }
        }

        public virtual void ComputeHorizontalSizes() { }
        public virtual void ComputeVerticalSizes() { }
        public virtual float minWidth { get { return 0f; } }
        public virtual float flexibleWidth { get { return -1f; } }
        public virtual float minHeight { get { return 0f; } }
        public virtual float flexibleHeight { get { return -1f; } }
        public virtual int layoutPriority { get { return 0; } }

        // Measured on one line, unconstrained.
        public virtual float preferredWidth
        {
            get
            {
                TextGenerationSettings settings = BuildGenerationSettings(Vector2.zero);
                return cachedLayoutGenerator.GetPreferredWidth(m_Text, settings) / pixelsPerUnit;
            }
        }

        // Measured wrapped at the current width.
        public virtual float preferredHeight
        {
            get
            {
                TextGenerationSettings settings = BuildGenerationSettings(new Vector2(GetRectTransform().rect.size.x, 0f));
                return cachedLayoutGenerator.GetPreferredHeight(m_Text, settings) / pixelsPerUnit;
            }
        }
    }
}
