// Case tables of the text, its font settings and the font texture watcher, and of the canvas
// scaler, run by UIEventSystemTests: each returns its failed cases, one a line. Texts use the
// built-in "Arial.ttf" over the installed DejaVu Sans.
using System;
using System.Reflection;
using OrlenEngine;
using OrlenEngine.UI;
using OrlenTests.MathTypes;

namespace OrlenTests.UI
{
    using System.Collections.Generic;

    // A text whose mesh a case fills directly, and that counts its populations.
    public class ProbeText : OrlenEngine.UI.Text
    {
        public int populations;

        public VertexHelper Fill()
        {
            VertexHelper vh = new VertexHelper();
            OnPopulateMesh(vh);
            return vh;
        }

        protected override void OnPopulateMesh(VertexHelper toFill)
        {
            populations++;
            base.OnPopulateMesh(toFill);
        }
    }

    // Reports a font's texture as rebuilt while the registry rebuilds graphics.
    public class RebuildingGraphic : Graphic
    {
        public Font font;

        protected override void OnPopulateMesh(VertexHelper vh)
        {
            // Before its own vertices, as a text's population asks for characters first.
            if (font != null)
                TextKit.RaiseTextureRebuilt(font);
            base.OnPopulateMesh(vh);
        }
    }

    public static class TextKit
    {
        public static Font BuiltinFont() { return TestInput.MakeBuiltinFont(UIScene.StencilMaterial()); }

        public static ProbeText Text(TestScene scene, Canvas canvas, Font font, string content, Vector2 size)
        {
            ProbeText text = UIScene.Graphic<ProbeText>(scene, "Text", canvas.transform, size);
            text.font = font;
            text.text = content;
            return text;
        }

        // As the engine does after a dynamic font re-packed its texture.
        public static void RaiseTextureRebuilt(Font font)
        {
            typeof(Font).GetMethod("InvokeTextureRebuilt_Internal", BindingFlags.NonPublic | BindingFlags.Static).Invoke(null, new object[] { font });
        }

        // "G" for each geometry mark and "L" for each layout mark the graphic raises.
        public static List<string> Marks(Graphic graphic)
        {
            List<string> marks = new List<string>();
            graphic.AddGeometryDirtyListener(() => marks.Add("G"));
            graphic.AddLayoutDirtyListener(() => marks.Add("L"));
            return marks;
        }

        public static string Take(List<string> marks)
        {
            string text = string.Join(" ", marks.ToArray());
            marks.Clear();
            return text;
        }
    }

    public static class TextCases
    {
        public static string SettersMarkOnlyWhatChanges()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(400, 400));
                ProbeText text = TextKit.Text(scene, canvas, null, "abc", new Vector2(200, 50));
                List<string> marks = TextKit.Marks(text);
                text.text = null;
                c.Same("", text.text, "null shows the empty string");
                c.Same("G", TextKit.Take(marks), "clearing the string marks the vertices only");
                text.text = null;
                c.Same("", TextKit.Take(marks), "clearing it again changes nothing");
                text.text = "abc";
                c.Same("G L", TextKit.Take(marks), "a new string: vertices, then layout");
                text.text = "abc";
                text.fontSize = 14;
                text.lineSpacing = 1;
                c.Same("", TextKit.Take(marks), "equal values mark nothing");
                text.fontSize = 20;
                text.alignment = TextAnchor.MiddleCenter;
                c.Same("G L G L", TextKit.Take(marks), "each changed setting: vertices, then layout");
            }

            string[] pivots = { "0,1", "0.5,1", "1,1", "0,0.5", "0.5,0.5", "1,0.5", "0,0", "0.5,0", "1,0", "0,0" };
            for (int anchor = 0; anchor < pivots.Length; anchor++)
            {
                Vector2 pivot = OrlenEngine.UI.Text.GetAnchorPivot((TextAnchor)anchor);
                c.Same(pivots[anchor], LayoutPlacement.Round(pivot.x) + "," + LayoutPlacement.Round(pivot.y), "the pivot of anchor " + anchor);
            }
            return c.Report();
        }

        public static string FontSettingsStartFromTheirDefaultsAndClampAfterLoading()
        {
            Checks c = new Checks();
            TextFontSettings defaults = TextFontSettings.DefaultFontSettings;
            c.Same("14 0 False 10 40 0 True 0 0 1", defaults.fontSize + " " + (int)defaults.fontStyle + " " + defaults.bestFit + " " + defaults.minSize + " " +
                   defaults.maxSize + " " + (int)defaults.alignment + " " + defaults.richText + " " + defaults.horizontalOverflow + " " +
                   defaults.verticalOverflow + " " + defaults.lineSpacing, "the defaults every new text starts from");
            TextFontSettings plain = new TextFontSettings();
            c.Same("0 0 0 False 0", plain.fontSize + " " + plain.minSize + " " + plain.maxSize + " " + plain.richText + " " + plain.lineSpacing,
                   "a plain record is all zeros");
            plain.fontSize = 500;
            plain.minSize = -3;
            plain.maxSize = 301;
            plain.OnAfterDeserialize();
            c.Same("300 0 300", plain.fontSize + " " + plain.minSize + " " + plain.maxSize, "sizes clamped to 0..300 after loading");
            return c.Report();
        }

        public static string GlyphQuadsComeFromTheGeneratorInCanvasUnits()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Font font = TextKit.BuiltinFont();
                c.True(font != null && font.dynamic, "the built-in font is dynamic");
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(400, 400));
                ProbeText text = TextKit.Text(scene, canvas, font, "abc", new Vector2(200, 50));
                text.alignment = TextAnchor.MiddleCenter;
                VertexHelper vh = text.Fill();
                c.Same(12, vh.GetVertexCount(), "three glyphs, three quads: the generator's closing quad is not drawn");
                c.Same(18, vh.GetIndexCount(), "two triangles a glyph");
                float span = ImageKit.Position(vh, 10).x - ImageKit.Position(vh, 0).x;
                c.True(span > 10 && span < 60, "the glyphs run left to right at size 14: " + span);
                c.True(text.GetMainTexture() == font.material.mainTexture, "glyphs come from the font's texture");

                canvas.scaleFactor = 2;
                vh = text.Fill();
                c.Same(2f, text.pixelsPerUnit, "a dynamic font renders at the canvas's scale");
                IList<UIVertex> generated = text.cachedGenerator.verts;
                bool halved = vh.GetVertexCount() == 12;
                for (int i = 0; i < vh.GetVertexCount(); i++)
                    halved &= ImageKit.Position(vh, i) == generated[i].position * 0.5f;
                c.True(halved, "its positions come back halved into canvas units");

                text.text = "";
                c.Same(0, text.Fill().GetVertexCount(), "an empty string draws nothing");

                text.text = "hello world hello world";
                int displayed = text.cachedGenerator.vertexCount;
                float width = text.preferredWidth;
                c.True(width > 50, "the preferred width is the string on one line: " + width);
                c.Same(displayed, text.cachedGenerator.vertexCount, "measuring leaves the displayed generator alone");
                text.rectTransform.sizeDelta = new Vector2(1000, 50);
                float wide = text.preferredHeight;
                text.rectTransform.sizeDelta = new Vector2(30, 50);
                float narrow = text.preferredHeight;
                c.True(narrow > wide * 2, "the preferred height wraps at the current width: " + narrow + " against " + wide);
                c.Same("0 -1 0 -1 0", text.minWidth + " " + text.flexibleWidth + " " + text.minHeight + " " + text.flexibleHeight + " " + text.layoutPriority,
                       "no minimum, not flexible");

                ProbeText fontless = TextKit.Text(scene, canvas, null, "abc", new Vector2(200, 50));
                c.Same(0, fontless.Fill().GetVertexCount(), "no font: no mesh");
            }
            return c.Report();
        }

        public static string FontTextureRebuildsReachOnlyTheRebuiltFontsTexts()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Font first = TextKit.BuiltinFont();
                Font second = TextKit.BuiltinFont();
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(400, 400));
                ProbeText a = TextKit.Text(scene, canvas, first, "a", new Vector2(100, 50));
                ProbeText b = TextKit.Text(scene, canvas, second, "b", new Vector2(100, 50));
                int fonts = FontTextureWatcher.TrackedFontCount;
                UIScene.Settle();
                List<string> aMarks = TextKit.Marks(a);
                List<string> bMarks = TextKit.Marks(b);

                FontTextureWatcher.TrackText(a);
                TextKit.RaiseTextureRebuilt(first);
                c.Same("L G", TextKit.Take(aMarks), "the first font's text, once, though tracked twice and with two fonts watched");
                c.Same("", TextKit.Take(bMarks), "not the other font's text");
                UIScene.Settle();

                b.enabled = false;
                c.Same(fonts - 1, FontTextureWatcher.TrackedFontCount, "the font whose last text left is no longer watched");
                TextKit.RaiseTextureRebuilt(second);
                c.Same("", TextKit.Take(bMarks), "its rebuilds tell nobody");

                a.font = second;
                TextKit.Take(aMarks);
                TextKit.RaiseTextureRebuilt(first);
                c.Same("", TextKit.Take(aMarks), "a text that changed font is filed under the new one");
                TextKit.RaiseTextureRebuilt(second);
                c.Same("L G", TextKit.Take(aMarks), "and told of its rebuilds");
                UIScene.Settle();

                RebuildingGraphic trigger = UIScene.Graphic<RebuildingGraphic>(scene, "Trigger", canvas.transform, new Vector2(10, 10));
                trigger.font = second;
                int before = a.populations;
                UIScene.Settle();
                c.Same(before + 1, a.populations, "a rebuild during the graphic rebuild regenerates the text in place");
                c.True(!a.GeometryDirty, "and leaves it clean");
            }
            return c.Report();
        }
    }

    public static class CanvasScalerCases
    {
        private static CanvasScaler Scaler(TestScene scene, RenderMode mode, out Canvas canvas)
        {
            canvas = scene.MakeCanvas("Canvas", mode, new Vector2(200, 100));
            return canvas.gameObject.AddComponent<CanvasScaler>();
        }

        // The frame's script update, as the player sends it by name.
        private static void Frame(CanvasScaler scaler)
        {
            typeof(CanvasScaler).GetMethod("Update", BindingFlags.NonPublic | BindingFlags.Instance).Invoke(scaler, null);
        }

        // What a file may hold that the scaler cannot use: the field, the stored value, and the
        // value the scaler takes when it wakes. UIEventSystemTests holds the messages, in order.
        private static readonly object[][] s_StoredSettings =
        {
            new object[] { "m_ScaleFactor", 0f, 1f },
            new object[] { "m_ScaleFactor", -1f, 1f },
            new object[] { "m_ScaleFactor", float.NaN, 1f },
            new object[] { "m_ScaleFactor", 1e30f, 1f },
            new object[] { "m_FallbackScreenDPI", 0f, 96f },
            new object[] { "m_FallbackScreenDPI", float.NegativeInfinity, 96f },
            new object[] { "m_DefaultSpriteDPI", float.PositiveInfinity, 96f },
            new object[] { "m_ScaleMode", 99, CanvasScaler.CanvasScaleMode.FixedPixelSize },
            new object[] { "m_ScreenMatchMode", 99, CanvasScaler.ScreenMatchMode.LogBlend },
            new object[] { "m_PhysicalUnit", -1, CanvasScaler.PhysicalUnit.Points },
            // Sound: kept without a word.
            new object[] { "m_ScaleFactor", 2.5f, 2.5f },
            new object[] { "m_ScaleFactor", CanvasScaler.kMaximumStoredScale, CanvasScaler.kMaximumStoredScale },
            new object[] { "m_ScaleMode", 1, CanvasScaler.CanvasScaleMode.ScaleWithScreen },
        };

        // Each row's value is set before the scaler wakes, as a read file sets it; after it the
        // canvas has a factor it can draw with, whatever the mode, frame after frame.
        public static string StoredSettingsTheScalerCannotUseTakeTheirDefaults()
        {
            Checks c = new Checks();
            foreach (object[] row in s_StoredSettings)
            {
                string field = (string)row[0];
                string what = field + " " + row[1];
                using (TestScene scene = new TestScene())
                {
                    Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.ScreenSpaceOverlay, new Vector2(200, 100));
                    canvas.gameObject.SetActive(false);
                    CanvasScaler scaler = canvas.gameObject.AddComponent<CanvasScaler>();
                    FieldInfo info = typeof(CanvasScaler).GetField(field, BindingFlags.NonPublic | BindingFlags.Instance);
                    info.SetValue(scaler, info.FieldType.IsEnum ? Enum.ToObject(info.FieldType, row[1]) : row[1]);
                    canvas.gameObject.SetActive(true);
                    c.True(Equals(info.GetValue(scaler), row[2]), what + " takes " + row[2] + ", not " + info.GetValue(scaler));
                    Frame(scaler);
                    Frame(scaler);
                    float factor = canvas.scaleFactor;
                    c.True(factor > 0f && factor <= CanvasScaler.kMaximumStoredScale, what + ": the canvas factor " + factor);
                }
            }
            return c.Report();
        }

        // The screen's DPI → the factor at points (72 a inch) with the fallback of 96: a device the
        // platform does not know reports -1, and nothing but a positive, finite DPI measures it.
        private static readonly object[][] s_ScreenDpis =
        {
            new object[] { -1f, "1.33" },
            new object[] { 0f, "1.33" },
            new object[] { float.NaN, "1.33" },
            new object[] { float.NegativeInfinity, "1.33" },
            new object[] { float.PositiveInfinity, "1.33" },
            new object[] { 144f, "2" },
            new object[] { 326f, "4.53" },
        };

        public static string PhysicalSizeTakesTheFallbackForAScreenDpiThatIsNotAPositiveNumber()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Canvas canvas;
                CanvasScaler scaler = Scaler(scene, RenderMode.ScreenSpaceOverlay, out canvas);
                scaler.scaleMode = CanvasScaler.CanvasScaleMode.FixedPhysicalSize;
                foreach (object[] row in s_ScreenDpis)
                {
                    // From a factor no row gives, so that every row's own result is written.
                    scaler.scaleFactor = 7;
                    scaler.scaleMode = CanvasScaler.CanvasScaleMode.FixedPixelSize;
                    Frame(scaler);
                    scaler.scaleMode = CanvasScaler.CanvasScaleMode.FixedPhysicalSize;
                    TestInput.SetScreenDpi((float)row[0]);
                    Frame(scaler);
                    c.Same((string)row[1], LayoutPlacement.Round(canvas.scaleFactor), "a screen dpi of " + row[0]);
                }
            }
            TestInput.SetScreenDpi(0);
            return c.Report();
        }

        public static string ScreenSizesPickTheScaleFactor()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Canvas canvas;
                CanvasScaler scaler = Scaler(scene, RenderMode.ScreenSpaceOverlay, out canvas);
                scaler.scaleFactor = 3;
                scaler.referencePixelsPerUnit = 50;
                Frame(scaler);
                c.Same("3 50", canvas.scaleFactor + " " + canvas.referencePixelsPerUnit, "a fixed factor and the reference pixels per unit");

                scaler.scaleMode = CanvasScaler.CanvasScaleMode.ScaleWithScreen;
                // The screen is 200 x 100. reference, match mode, weight → factor
                string[] cases = { "100 50 0 0 2", "100 50 1 0 2", "100 50 2 0 2", "100 100 0 0 2", "100 100 0 1 1", "100 100 0 0.5 1.41",
                                   "100 100 1 0 1", "100 100 2 0 2", "0 100 1 0 2", "100 0 2 0 2" };
                foreach (string line in cases)
                {
                    string[] f = line.Split(' ');
                    scaler.referenceResolution = new Vector2(float.Parse(f[0]), float.Parse(f[1]));
                    scaler.screenMatchMode = (CanvasScaler.ScreenMatchMode)int.Parse(f[2]);
                    scaler.widthHeightWeight = float.Parse(f[3]);
                    Frame(scaler);
                    c.Same(f[4], LayoutPlacement.Round(canvas.scaleFactor), "reference " + f[0] + " x " + f[1] + ", mode " + f[2] + ", weight " + f[3]);
                }

                scaler.scaleMode = CanvasScaler.CanvasScaleMode.FixedPhysicalSize;
                scaler.referencePixelsPerUnit = 100;
                TestInput.SetScreenDpi(326);
                Frame(scaler);
                c.Same("4.53 75", LayoutPlacement.Round(canvas.scaleFactor) + " " + LayoutPlacement.Round(canvas.referencePixelsPerUnit),
                       "points at 326 dpi: 326 / 72, and 72 x 100 / 96");
                TestInput.SetScreenDpi(0);
                Frame(scaler);
                c.Same("1.33", LayoutPlacement.Round(canvas.scaleFactor), "an unknown dpi falls back to 96");
                scaler.physicalUnit = CanvasScaler.PhysicalUnit.Centimeters;
                Frame(scaler);
                c.Same("37.8", LayoutPlacement.Round(canvas.scaleFactor), "centimetres: 96 / 2.54");

                canvas.scaleFactor = 7;
                Frame(scaler);
                c.Same(7f, canvas.scaleFactor, "an unchanged result is not written again");
                scaler.enabled = false;
                c.Same("1 100", canvas.scaleFactor + " " + canvas.referencePixelsPerUnit, "a disabled scaler leaves factor 1 and 100 pixels per unit");
            }
            using (TestScene scene = new TestScene())
            {
                Canvas canvas;
                CanvasScaler scaler = Scaler(scene, RenderMode.WorldSpace, out canvas);
                scaler.dynamicPixelsPerUnit = 5;
                scaler.scaleMode = CanvasScaler.CanvasScaleMode.ScaleWithScreen;
                Frame(scaler);
                c.Same(5f, canvas.scaleFactor, "world space: the dynamic pixels per unit whatever the mode");

                RectTransform nestedRect = scene.MakeRect("Nested", canvas.transform, new Vector2(10, 10));
                Canvas nested = nestedRect.gameObject.AddComponent<Canvas>();
                CanvasScaler inner = nestedRect.gameObject.AddComponent<CanvasScaler>();
                inner.scaleFactor = 9;
                Frame(inner);
                c.True(nested.scaleFactor != 9, "a nested canvas is left alone");
            }
            return c.Report();
        }
    }

    public static class RectOffsetCases
    {
        public static string OffsetsLiveInTheirNativeRecord()
        {
            Checks c = new Checks();
            RectOffset offset = new RectOffset();
            c.Same("0 0 0 0", offset.left + " " + offset.right + " " + offset.top + " " + offset.bottom, "a new record is all zeros");
            offset.left = 3;
            offset.right = 4;
            offset.top = -2;
            offset.bottom = 7;
            c.Same("7 5", offset.horizontal + " " + offset.vertical, "the sums of the sides");
            c.Same("RectOffset (l:3 r:4 t:-2 b:7)", offset.ToString(), "its text");
            return c.Report();
        }
    }
}
