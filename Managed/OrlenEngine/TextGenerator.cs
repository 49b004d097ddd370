using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // How a text generator lays a string out.
    public struct TextGenerationSettings
    {
        public Font font;
        public Color color;
        public int fontSize;
        public float lineSpacing;
        public bool richText;
        public float scaleFactor;
        public FontStyle fontStyle;
        public TextAnchor textAnchor;
        public bool bestFit;
        public int bestFitMinSize;
        public int bestFitMaxSize;
        public bool updateBounds;
        // 1: no height limit.
        public int verticalOverflow;
        // 1: no width limit.
        public int horizontalOverflow;
        public Vector2 extents;
        public Vector2 pivot;
        public bool generateOutOfBounds;

        // Mathf.Approximately with its lower bound taken once: labels compare their settings every
        // frame.
        private static bool Near(float a, float b, float floor)
        {
            float difference = a > b ? a - b : b - a;
            float magnitudeA = a < 0.0f ? -a : a;
            float magnitudeB = b < 0.0f ? -b : b;
            float tolerance = 1E-06f * (magnitudeA > magnitudeB ? magnitudeA : magnitudeB);
            return difference < (tolerance > floor ? tolerance : floor);
        }

        private static float ApproximatelyFloor { get { return Mathf.Epsilon * 8f; } }

        public static bool CompareColors(Color left, Color right)
        {
            float floor = ApproximatelyFloor;
            return Near(left.r, right.r, floor) && Near(left.g, right.g, floor) && Near(left.b, right.b, floor) &&
                   Near(left.a, right.a, floor);
        }

        public static bool CompareVector2(Vector2 left, Vector2 right)
        {
            float floor = ApproximatelyFloor;
            return Near(left.x, right.x, floor) && Near(left.y, right.y, floor);
        }

        // Whether a layout with these settings equals one with the other's; whether characters
        // outside the area are produced does not count.
        public bool Equals(TextGenerationSettings other) { return SameLayout(ref this, ref other); }

        // The exact fields go first, so a change is usually found before any tolerance is
        // computed; by reference, as the generator's cache asks it for every request.
        internal static bool SameLayout(ref TextGenerationSettings a, ref TextGenerationSettings b)
        {
            if (a.fontSize != b.fontSize || a.bestFitMinSize != b.bestFitMinSize || a.bestFitMaxSize != b.bestFitMaxSize ||
                a.fontStyle != b.fontStyle || a.richText != b.richText || a.textAnchor != b.textAnchor || a.bestFit != b.bestFit ||
                a.updateBounds != b.updateBounds || a.horizontalOverflow != b.horizontalOverflow || a.verticalOverflow != b.verticalOverflow)
                return false;
            float floor = ApproximatelyFloor;
            return Near(a.color.r, b.color.r, floor) && Near(a.color.g, b.color.g, floor) && Near(a.color.b, b.color.b, floor) &&
                   Near(a.color.a, b.color.a, floor) && Near(a.scaleFactor, b.scaleFactor, floor) &&
                   Near(a.lineSpacing, b.lineSpacing, floor) && Near(a.extents.x, b.extents.x, floor) &&
                   Near(a.extents.y, b.extents.y, floor) && Near(a.pivot.x, b.pivot.x, floor) && Near(a.pivot.y, b.pivot.y, floor) &&
                   a.font == b.font;
        }
    }

    // Lays text out through the engine and keeps the last result: asked again for the same text
    // with equal settings, it answers from that result without laying anything out.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class TextGenerator : IDisposable
    {
        // The native record; first, where the engine reads it.
        internal IntPtr nativeGenerator;

        private string lastText;
        private TextGenerationSettings lastSettings;
        private bool hasGenerated;
        private bool lastValid;

        private readonly List<UIVertex> m_Verts;
        private readonly List<UICharInfo> m_Characters;
        private readonly List<UILineInfo> m_Lines;
        private bool m_CachedVerts;
        private bool m_CachedCharacters;
        private bool m_CachedLines;

        public TextGenerator() : this(50) {}

        public TextGenerator(int initialCapacity)
        {
            m_Verts = new List<UIVertex>((initialCapacity + 1) * 4);
            m_Characters = new List<UICharInfo>(initialCapacity + 1);
            m_Lines = new List<UILineInfo>(20);
            Init();
        }

        ~TextGenerator() { ((IDisposable)this).Dispose(); }

        void IDisposable.Dispose() { Dispose_cpp(); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void Dispose_cpp();

        // A font that is not dynamic lays out at its own size and style, never by best fit.
        public static TextGenerationSettings ValidatedSettings(TextGenerationSettings settings)
        {
            if (settings.font != null && settings.font.dynamic)
                return settings;
            if (settings.fontSize != 0 || settings.fontStyle != FontStyle.Normal)
            {
                Debug.LogWarning("Font size and style overrides are only supported for dynamic fonts.");
                settings.fontSize = 0;
                settings.fontStyle = FontStyle.Normal;
            }
            if (settings.bestFit)
            {
                Debug.LogWarning("Best fit is only supported for dynamic fonts.");
                settings.bestFit = false;
            }
            return settings;
        }

        public void Invalidate() { hasGenerated = false; }

        public void GetCharacters(List<UICharInfo> characters) { GetCharactersInternal(characters); }

        public void GetLines(List<UILineInfo> lines) { GetLinesInternal(lines); }

        public void GetVertices(List<UIVertex> vertices) { GetVerticesInternal(vertices); }

        public float GetPreferredWidth(string str, TextGenerationSettings settings)
        {
            settings.horizontalOverflow = 1;
            settings.verticalOverflow = 1;
            settings.updateBounds = true;
            Populate(str, settings);
            return rectExtents.width;
        }

        public float GetPreferredHeight(string str, TextGenerationSettings settings)
        {
            settings.verticalOverflow = 1;
            settings.updateBounds = true;
            Populate(str, settings);
            return rectExtents.height;
        }

        public bool Populate(string str, TextGenerationSettings settings)
        {
            if (hasGenerated && str == lastText && TextGenerationSettings.SameLayout(ref settings, ref lastSettings))
                return lastValid;
            return PopulateAlways(str, settings);
        }

        private bool PopulateAlways(string str, TextGenerationSettings settings)
        {
            lastText = str;
            hasGenerated = true;
            m_CachedVerts = false;
            m_CachedCharacters = false;
            m_CachedLines = false;
            lastSettings = settings;
            TextGenerationSettings validated = ValidatedSettings(settings);
            lastValid = INTERNAL_CALL_Populate_Internal_cpp(this, str, validated.font, ref validated.color, validated.fontSize,
                validated.scaleFactor, validated.lineSpacing, validated.fontStyle, validated.richText,
                validated.bestFit, validated.bestFitMinSize, validated.bestFitMaxSize,
                validated.verticalOverflow, validated.horizontalOverflow, validated.updateBounds, validated.textAnchor,
                validated.extents.x, validated.extents.y, validated.pivot.x, validated.pivot.y,
                validated.generateOutOfBounds);
            return lastValid;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern bool INTERNAL_CALL_Populate_Internal_cpp(TextGenerator self, string str, Font font, ref Color color,
            int fontSize, float scaleFactor, float lineSpacing, FontStyle style, bool richText, bool bestFit,
            int bestFitMinSize, int bestFitMaxSize, int verticalOverFlow, int horizontalOverflow, bool updateBounds,
            TextAnchor anchor, float extentsX, float extentsY, float pivotX, float pivotY, bool generateOutOfBounds);

        public IList<UIVertex> verts
        {
            get
            {
                if (!m_CachedVerts)
                {
                    GetVertices(m_Verts);
                    m_CachedVerts = true;
                }
                return m_Verts;
            }
        }

        public IList<UICharInfo> characters
        {
            get
            {
                if (!m_CachedCharacters)
                {
                    GetCharacters(m_Characters);
                    m_CachedCharacters = true;
                }
                return m_Characters;
            }
        }

        public IList<UILineInfo> lines
        {
            get
            {
                if (!m_CachedLines)
                {
                    GetLines(m_Lines);
                    m_CachedLines = true;
                }
                return m_Lines;
            }
        }

        public Rect rectExtents
        {
            get
            {
                Rect value;
                INTERNAL_get_rectExtents(out value);
                return value;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_rectExtents(out Rect value);

        // The characters that produced geometry: never more than the text has.
        public int characterCountVisible
        {
            get
            {
                if (string.IsNullOrEmpty(lastText))
                    return 0;
                return Mathf.Min(lastText.Length, Mathf.Max(0, (vertexCount - 4) / 4));
            }
        }

        public extern int vertexCount
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void GetVerticesInternal(object vertices);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern UIVertex[] GetVerticesArray();

        public extern int characterCount
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void GetCharactersInternal(object characters);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern UICharInfo[] GetCharactersArray();

        public extern int lineCount
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void GetLinesInternal(object lines);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern UILineInfo[] GetLinesArray();

        public extern int fontSizeUsedForBestFit
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }
    }
}
