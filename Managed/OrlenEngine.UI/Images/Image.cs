using System;
using OrlenEngine.Serialization;
using OrlenEngine.Sprites;

namespace OrlenEngine.UI
{
    // Draws a sprite into the element's rectangle: stretched, nine-sliced, tiled or partly filled.
    // It also reports the sprite's size to the layout and can let raycasts through where the
    // sprite is transparent.
    [ComponentMenu("UI/Image", 11)]
    public partial class Image : MaskableGraphic, ISerializationCallbackReceiver, ILayoutSizeSource, IRaycastFilter
    {
        public enum ImageDrawMode { Stretched = 0, NineSlice = 1, Tiled = 2, Filled = 3 }
        public enum ImageFillMethod { Horizontal = 0, Vertical = 1, RadialQuarter = 2, RadialHalf = 3, RadialFull = 4 }

        [FormerlySerializedAs("m_Frame"), SerializeField] private Sprite m_Sprite;
        [SerializeField] private ImageDrawMode m_DrawMode = ImageDrawMode.Stretched;
        [SerializeField] private bool m_KeepAspect = false;
        [SerializeField] private bool m_DrawCenter = true;
        [SerializeField] private ImageFillMethod m_FillMethod = ImageFillMethod.RadialFull;
        [FieldRange(0f, 1f), SerializeField] private float m_FillAmount = 1f;
        [SerializeField] private bool m_FillClockwise = true;
        [SerializeField] private int m_FillOrigin = 0;

        // Shown instead of the sprite while set (a selectable's sprite swap).
        [NonSerialized] private Sprite m_OverrideSprite;
        private float m_HitAlphaThreshold = 1f;

        protected Image()
        {
            m_LegacyMeshPath = false;
        }

        public Sprite sprite { get { return m_Sprite; } set { if (ValueSetters.SetReferenceIfChanged(ref m_Sprite, value)) MarkAllDirty(); } }
        public Sprite overrideSprite { get { return displayedSprite; } set { if (ValueSetters.SetReferenceIfChanged(ref m_OverrideSprite, value)) MarkAllDirty(); } }
        public ImageDrawMode drawMode { get { return m_DrawMode; } set { if (ValueSetters.SetValueIfChanged(ref m_DrawMode, value)) MarkGeometryDirty(); } }
        public bool keepAspect { get { return m_KeepAspect; } set { if (ValueSetters.SetValueIfChanged(ref m_KeepAspect, value)) MarkGeometryDirty(); } }
        public bool drawCenter { get { return m_DrawCenter; } set { if (ValueSetters.SetValueIfChanged(ref m_DrawCenter, value)) MarkGeometryDirty(); } }

        // A new method starts from its first origin.
        public ImageFillMethod fillMethod
        {
            get { return m_FillMethod; }
            set
            {
                if (!ValueSetters.SetValueIfChanged(ref m_FillMethod, value))
                    return;
                MarkGeometryDirty();
                m_FillOrigin = 0;
            }
        }

        public float fillAmount { get { return m_FillAmount; } set { if (ValueSetters.SetValueIfChanged(ref m_FillAmount, Mathf.Clamp01(value))) MarkGeometryDirty(); } }
        public bool fillClockwise { get { return m_FillClockwise; } set { if (ValueSetters.SetValueIfChanged(ref m_FillClockwise, value)) MarkGeometryDirty(); } }
        public int fillOrigin { get { return m_FillOrigin; } set { if (ValueSetters.SetValueIfChanged(ref m_FillOrigin, value)) MarkGeometryDirty(); } }
        public float hitAlphaThreshold { get { return m_HitAlphaThreshold; } set { m_HitAlphaThreshold = value; } }

        // The override while it is a live object, else the assigned sprite.
        public Sprite displayedSprite { get { return m_OverrideSprite != null ? m_OverrideSprite : m_Sprite; } }

        public override Texture GetMainTexture()
        {
            Sprite shown = displayedSprite;
            if (shown != null)
                return shown.texture;
            Material m = GetMaterial();
            if (m != null && m.mainTexture != null)
                return m.mainTexture;
            return s_WhiteTexture;
        }

        public bool hasBorder
        {
            get
            {
                Sprite shown = displayedSprite;
                return shown != null && shown.border.sqrMagnitude > 0f;
            }
        }

        // Sprite pixels per canvas unit; the assigned sprite counts even while an override shows.
        public float pixelsPerUnit
        {
            get
            {
                float spritePixelsPerUnit = m_Sprite != null ? m_Sprite.pixelsPerUnit : 100f;
                Canvas c = GetCanvas();
                float referencePixelsPerUnit = c != null ? c.referencePixelsPerUnit : 100f;
                return spritePixelsPerUnit / referencePixelsPerUnit;
            }
        }

        public override void ResizeToNative()
        {
            Sprite shown = displayedSprite;
            if (shown == null)
                return;
            float w = shown.rect.width / pixelsPerUnit;
            float h = shown.rect.height / pixelsPerUnit;
            RectTransform rect = GetRectTransform();
            rect.anchorMax = rect.anchorMin;
            rect.sizeDelta = new Vector2(w, h);
            MarkAllDirty();
        }

        public virtual void OnBeforeSerialize() { }

        // Stored origins outside their method's range start from the first one again.
        public virtual void OnAfterDeserialize()
        {
            if (m_FillOrigin < 0)
                m_FillOrigin = 0;
            else if (m_FillOrigin > 1 && (m_FillMethod == ImageFillMethod.Horizontal || m_FillMethod == ImageFillMethod.Vertical))
                m_FillOrigin = 0;
            else if (m_FillOrigin > 3)
                m_FillOrigin = 0;
            m_FillAmount = Mathf.Clamp01(m_FillAmount);
        }

        public virtual void ComputeHorizontalSizes() { }
        public virtual void ComputeVerticalSizes() { }
        public virtual float minWidth { get { return 0f; } }
        public virtual float minHeight { get { return 0f; } }
        public virtual float flexibleWidth { get { return -1f; } }
        public virtual float flexibleHeight { get { return -1f; } }
        public virtual int layoutPriority { get { return 0; } }

        // The borders alone when the centre stretches or repeats, else the whole sprite.
        public virtual float preferredWidth
        {
            get
            {
                Sprite shown = displayedSprite;
                if (shown == null)
                    return 0f;
                if (m_DrawMode == ImageDrawMode.NineSlice || m_DrawMode == ImageDrawMode.Tiled)
                    return DataUtility.GetMinSize(shown).x / pixelsPerUnit;
                return shown.rect.size.x / pixelsPerUnit;
            }
        }

        public virtual float preferredHeight
        {
            get
            {
                Sprite shown = displayedSprite;
                if (shown == null)
                    return 0f;
                if (m_DrawMode == ImageDrawMode.NineSlice || m_DrawMode == ImageDrawMode.Tiled)
                    return DataUtility.GetMinSize(shown).y / pixelsPerUnit;
                return shown.rect.size.y / pixelsPerUnit;
            }
        }
    }
}
