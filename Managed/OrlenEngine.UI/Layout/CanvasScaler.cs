using System.Globalization;

namespace OrlenEngine.UI
{
    // Sets, every frame, the scale factor of the root canvas on its object (screen pixels per
    // canvas unit) and its reference pixels per unit (sprite pixels per canvas unit): a fixed
    // factor, one that follows the screen against a reference resolution, or one that gives a fixed
    // physical size from the screen's DPI. World-space canvases get the resolution of their
    // dynamically made bitmaps instead.
    [ComponentMenu("Layout/Canvas Scaler", 101)]
    [NeedsComponents(typeof(Canvas))]
    public class CanvasScaler : UIComponentBase
    {
        public enum CanvasScaleMode { FixedPixelSize = 0, ScaleWithScreen = 1, FixedPhysicalSize = 2 }
        public enum ScreenMatchMode { LogBlend = 0, ExpandCanvas = 1, ShrinkCanvas = 2 }
        public enum PhysicalUnit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 }

        [FieldTooltip("Determines how UI elements in the Canvas are scaled."), SerializeField]
        private CanvasScaleMode m_ScaleMode = CanvasScaleMode.FixedPixelSize;
        [FieldTooltip("If a sprite has this 'Pixels Per Unit' setting, then one pixel in the sprite will cover one unit in the UI."), SerializeField]
        protected float m_ReferencePixelsPerUnit = 100f;
        [FieldTooltip("Scales all UI elements in the Canvas by this factor."), SerializeField]
        protected float m_ScaleFactor = 1f;
        [FieldTooltip("The resolution the UI layout is designed for. If the screen resolution is larger, the UI will be scaled up, and if it's smaller, the UI will be scaled down. This is done in accordance with the Screen Match Mode."), SerializeField]
        protected Vector2 m_ReferenceResolution = new Vector2(800f, 600f);
        [FieldTooltip("A mode used to scale the canvas area if the aspect ratio of the current resolution doesn't fit the reference resolution."), SerializeField]
        protected ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode.LogBlend;
        [FieldTooltip("Determines if the scaling is using the width or height as reference, or a mix in between."), FieldRange(0f, 1f), SerializeField]
        protected float m_WidthHeightWeight = 0f;
        [FieldTooltip("The physical unit to specify positions and sizes in."), SerializeField]
        protected PhysicalUnit m_PhysicalUnit = PhysicalUnit.Points;
        [FieldTooltip("The DPI to assume if the screen DPI is not known."), SerializeField]
        protected float m_FallbackScreenDPI = 96f;
        [FieldTooltip("The pixels per inch to use for sprites that have a 'Pixels Per Unit' setting that matches the 'Reference Pixels Per Unit' setting."), SerializeField]
        protected float m_DefaultSpriteDPI = 96f;
        [FieldTooltip("The amount of pixels per unit to use for dynamically created bitmaps in the UI, such as Text."), SerializeField]
        protected float m_DynamicPixelsPerUnit = 1f;

        // The largest stored scale factor or DPI taken: no screen has so many pixels to a canvas
        // unit or an inch, and past it a canvas is a fraction of a unit across.
        public const float kMaximumStoredScale = 10000f;

        private Canvas m_Canvas;
        // What was last written to the canvas, so an unchanged value is not written again.
        private float m_PrevScaleFactor = 1f;
        private float m_PrevReferencePixelsPerUnit = 100f;

        protected CanvasScaler() { }

        public CanvasScaleMode scaleMode { get { return m_ScaleMode; } set { m_ScaleMode = value; } }
        public float referencePixelsPerUnit { get { return m_ReferencePixelsPerUnit; } set { m_ReferencePixelsPerUnit = value; } }
        public float scaleFactor { get { return m_ScaleFactor; } set { m_ScaleFactor = value; } }
        public Vector2 referenceResolution { get { return m_ReferenceResolution; } set { m_ReferenceResolution = value; } }
        public ScreenMatchMode screenMatchMode { get { return m_ScreenMatchMode; } set { m_ScreenMatchMode = value; } }
        public float widthHeightWeight { get { return m_WidthHeightWeight; } set { m_WidthHeightWeight = value; } }
        public PhysicalUnit physicalUnit { get { return m_PhysicalUnit; } set { m_PhysicalUnit = value; } }
        public float fallbackScreenDPI { get { return m_FallbackScreenDPI; } set { m_FallbackScreenDPI = value; } }
        public float defaultSpriteDPI { get { return m_DefaultSpriteDPI; } set { m_DefaultSpriteDPI = value; } }
        public float dynamicPixelsPerUnit { get { return m_DynamicPixelsPerUnit; } set { m_DynamicPixelsPerUnit = value; } }

        protected override void Awake()
        {
            base.Awake();
            HoldStoredSettings();
        }

        // Stored settings of no known value, or a factor or DPI that is not a positive number up
        // to kMaximumStoredScale, would leave the canvas undrawn: each takes its default, said
        // once, when the scaler wakes.
        private void HoldStoredSettings()
        {
            if (m_ScaleMode < CanvasScaleMode.FixedPixelSize || m_ScaleMode > CanvasScaleMode.FixedPhysicalSize)
            {
                ReportStoredFault("an unknown scale mode " + (int)m_ScaleMode, "FixedPixelSize");
                m_ScaleMode = CanvasScaleMode.FixedPixelSize;
            }
            if (m_ScreenMatchMode < ScreenMatchMode.LogBlend || m_ScreenMatchMode > ScreenMatchMode.ShrinkCanvas)
            {
                ReportStoredFault("an unknown screen match mode " + (int)m_ScreenMatchMode, "LogBlend");
                m_ScreenMatchMode = ScreenMatchMode.LogBlend;
            }
            if (m_PhysicalUnit < PhysicalUnit.Centimeters || m_PhysicalUnit > PhysicalUnit.Picas)
            {
                ReportStoredFault("an unknown physical unit " + (int)m_PhysicalUnit, "Points");
                m_PhysicalUnit = PhysicalUnit.Points;
            }
            m_ScaleFactor = HeldStoredScale(m_ScaleFactor, "a scale factor", 1f);
            m_FallbackScreenDPI = HeldStoredScale(m_FallbackScreenDPI, "a fallback DPI", 96f);
            m_DefaultSpriteDPI = HeldStoredScale(m_DefaultSpriteDPI, "a default sprite DPI", 96f);
        }

        private float HeldStoredScale(float stored, string what, float taken)
        {
            // NaN fails both comparisons.
            if (stored > 0f && stored <= kMaximumStoredScale)
                return stored;
            ReportStoredFault(what + " of " + stored.ToString(CultureInfo.InvariantCulture), taken.ToString(CultureInfo.InvariantCulture));
            return taken;
        }

        private void ReportStoredFault(string fault, string taken)
        {
            Debug.LogError("CanvasScaler '" + name + "' has corrupt stored data (" + fault + "); it takes " + taken + ".", this);
        }

        protected override void OnEnable()
        {
            base.OnEnable();
            m_Canvas = GetComponent<Canvas>();
            ApplyScaling();
        }

        // A disabled scaler leaves the canvas at factor 1 and 100 pixels per unit.
        protected override void OnDisable()
        {
            PushScaleFactor(1f);
            PushReferencePixelsPerUnit(100f);
            base.OnDisable();
        }

        protected virtual void Update() { ApplyScaling(); }

        protected virtual void ApplyScaling()
        {
            if (m_Canvas == null || !m_Canvas.isRootCanvas)
                return;
            if (m_Canvas.renderMode == RenderMode.WorldSpace)
            {
                ApplyWorldSpaceScaling();
                return;
            }
            switch (m_ScaleMode)
            {
                case CanvasScaleMode.FixedPixelSize: ApplyFixedPixelSize(); break;
                case CanvasScaleMode.ScaleWithScreen: ApplyScreenScaling(); break;
                case CanvasScaleMode.FixedPhysicalSize: ApplyPhysicalScaling(); break;
            }
        }

        protected virtual void ApplyWorldSpaceScaling()
        {
            PushScaleFactor(m_DynamicPixelsPerUnit);
            PushReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
        }

        protected virtual void ApplyFixedPixelSize()
        {
            PushScaleFactor(m_ScaleFactor);
            PushReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
        }

        protected virtual void ApplyScreenScaling()
        {
            Vector2 screen = new Vector2(Screen.width, Screen.height);
            Vector2 reference = m_ReferenceResolution;
            // A reference side of 0 makes the ratios infinite: the canvas keeps its last factor.
            if (reference.x != 0f && reference.y != 0f)
            {
                float scale = 0f;
                switch (m_ScreenMatchMode)
                {
                    case ScreenMatchMode.LogBlend:
                    {
                        float widthLog = Mathf.Log(screen.x / reference.x, 2f);
                        float heightLog = Mathf.Log(screen.y / reference.y, 2f);
                        float blended = widthLog + (heightLog - widthLog) * Mathf.Clamp01(m_WidthHeightWeight);
                        scale = Mathf.Pow(2f, blended);
                        break;
                    }
                    case ScreenMatchMode.ExpandCanvas:
                        scale = Mathf.Min(screen.x / reference.x, screen.y / reference.y);
                        break;
                    case ScreenMatchMode.ShrinkCanvas:
                        scale = Mathf.Max(screen.x / reference.x, screen.y / reference.y);
                        break;
                }
                PushScaleFactor(scale);
            }
            PushReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
        }

        protected virtual void ApplyPhysicalScaling()
        {
            // A device the platform does not know reports -1 (or 0): only a positive, finite DPI
            // measures the screen.
            float dpi = Screen.dpi;
            if (!(dpi > 0f) || float.IsInfinity(dpi))
                dpi = m_FallbackScreenDPI;
            float unitsPerInch = UnitsPerInch(m_PhysicalUnit);
            PushScaleFactor(dpi / unitsPerInch);
            PushReferencePixelsPerUnit(unitsPerInch * m_ReferencePixelsPerUnit / m_DefaultSpriteDPI);
        }

        private static float UnitsPerInch(PhysicalUnit unit)
        {
            switch (unit)
            {
                case PhysicalUnit.Centimeters: return 2.54f;
                case PhysicalUnit.Millimeters: return 25.4f;
                case PhysicalUnit.Inches: return 1f;
                case PhysicalUnit.Points: return 72f;
                case PhysicalUnit.Picas: return 6f;
                default: return 1f;
            }
        }

        protected void PushScaleFactor(float scaleFactor)
        {
            if (scaleFactor == m_PrevScaleFactor)
                return;
            m_Canvas.scaleFactor = scaleFactor;
            m_PrevScaleFactor = scaleFactor;
        }

        protected void PushReferencePixelsPerUnit(float referencePixelsPerUnit)
        {
            if (referencePixelsPerUnit == m_PrevReferencePixelsPerUnit)
                return;
            m_Canvas.referencePixelsPerUnit = referencePixelsPerUnit;
            m_PrevReferencePixelsPerUnit = referencePixelsPerUnit;
        }
    }
}
