// Case tables of fonts and text generation, run by the engine's tests (TextBindingsTests): each
// returns its failed cases, one a line. The dynamic cases draw with the installed "DejaVu Sans".
using System;
using System.Collections.Generic;
using System.Reflection;
using OrlenEngine;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.Text
{
    public static class TextCases
    {
        const BindingFlags kPrivate = BindingFlags.Instance | BindingFlags.NonPublic;

        static string Thrown(Action action)
        {
            try { action(); }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
            return "nothing";
        }

        static void InvokeTextureRebuilt(Font font)
        {
            MethodInfo method = typeof(Font).GetMethod("InvokeTextureRebuilt_Internal", BindingFlags.Static | BindingFlags.NonPublic);
            try { method.Invoke(null, new object[] { font }); }
            catch (TargetInvocationException e) { throw e.InnerException; }
        }

        static TextGenerationSettings Settings(Font font)
        {
            TextGenerationSettings settings = new TextGenerationSettings();
            settings.font = font;
            settings.color = Color.white;
            settings.fontSize = font != null && font.dynamic ? 16 : 0;
            settings.lineSpacing = 1.0f;
            settings.scaleFactor = 1.0f;
            settings.extents = new Vector2(200.0f, 60.0f);
            settings.pivot = new Vector2(0.5f, 0.5f);
            return settings;
        }

        public static string FontsForwardToTheNativeFont()
        {
            Checks c = new Checks();
            Font plain = new Font("Plain");
            c.Same("Plain", plain.name, "the name given");
            c.True(!plain.dynamic, "a font made from a name is not dynamic");
            c.Same(4, Font.GetMaxVertsForString(""), "the empty string's vertex reserve");
            c.Same(24, Font.GetMaxVertsForString("hello"), "four a character and four more");

            CharacterInfo first = new CharacterInfo();
            first.index = 65;
            first.uv = new Rect(0.0f, 0.5f, 0.25f, -0.25f);
            first.vert = new Rect(1.0f, -2.0f, 8.0f, -10.0f);
            first.width = 9.0f;
            first.size = 12;
            first.style = 1;
            first.flipped = true;
            CharacterInfo second = first;
            second.index = 66;
            second.flipped = false;
            plain.characterInfo = new CharacterInfo[] { first, second };
            CharacterInfo[] back = plain.characterInfo;
            c.Same(2, back.Length, "both glyphs kept");
            c.True(back.Length == 2 && back[0].index == 65 && back[0].flipped && back[0].uv == first.uv && back[0].vert == first.vert &&
                   back[0].width == 9.0f && back[0].size == 12 && back[0].style == 1 && back[1].index == 66 && !back[1].flipped,
                   "the glyphs read back as written");
            plain.characterInfo = back;
            c.Same(2, plain.characterInfo.Length, "written again, still two");

            CharacterInfo untouched = new CharacterInfo();
            untouched.index = 99;
            c.True(!plain.GetCharacterInfo('Z', out untouched, 12), "a glyph the font lacks");
            c.Same(99, untouched.index, "the out value is left as it was");

            Font dynamicFont = Font.CreateDynamicFontFromOSFont("DejaVu Sans", 16);
            c.True(dynamicFont.dynamic, "a font from installed names is dynamic");
            c.Same(16, dynamicFont.fontSize, "its size");
            string[] names = dynamicFont.fontNames;
            c.True(names.Length == 1 && names[0] == "DejaVu Sans", "its names");
            c.True(dynamicFont.material != null, "a dynamic font has its own material");
            c.True(dynamicFont.HasCharacter('A'), "an installed font has A");
            dynamicFont.RequestCharactersInTexture("AB", 16);
            CharacterInfo info;
            c.True(dynamicFont.GetCharacterInfo('A', out info, 16), "A was put in the texture");
            c.Same(65, info.index, "the glyph's character");
            c.Same(16, info.size, "the glyph's size");
            c.True(info.width > 0.0f && info.advance > 0, "the glyph advances the pen");
            c.True(dynamicFont.ascent > 0 && dynamicFont.lineHeight > 0, "the metrics of a sized font");

            plain.material = dynamicFont.material;
            c.True(plain.material == dynamicFont.material, "the material set is the one read");
            plain.material = null;
            c.True(plain.material == null, "no material");

            bool found = false;
            foreach (string installed in Font.GetOSInstalledFontNames())
                found |= installed.StartsWith("DejaVu Sans");
            c.True(found, "the installed names list DejaVu Sans");

            Object.DestroyImmediate(plain);
            c.Same("NullReferenceException:", Thrown(() => { bool ignored = plain.dynamic; }), "a destroyed font");
            Object.DestroyImmediate(dynamicFont);
            return c.Report();
        }

        public static string RebuiltHandlersRunBeforeTheFontsOwnCallback()
        {
            Checks c = new Checks();
            Font font = new Font("Rebuilt");
            string log = "";
            Action<Font> handler = f => log += "static(" + (f == null ? "null" : f.name) + ") ";
            Font.textureRebuilt += handler;
            font.textureRebuildCallback = () => log += "own ";
            InvokeTextureRebuilt(font);
            c.Same("static(Rebuilt) own ", log, "the class-wide handlers first");
            log = "";
            c.Same("NullReferenceException", Thrown(() => InvokeTextureRebuilt(null)).Split(':')[0], "no font");
            c.Same("static(null) ", log, "the static handlers ran before the error");
            Font.textureRebuilt -= handler;
            log = "";
            InvokeTextureRebuilt(font);
            c.Same("own ", log, "a removed handler is not called");
            Object.DestroyImmediate(font);
            return c.Report();
        }

        public static string EqualRequestsAreAnsweredFromTheLastLayout()
        {
            Checks c = new Checks();
            Font font = Font.CreateDynamicFontFromOSFont("DejaVu Sans", 16);
            TextGenerator generator = new TextGenerator();
            TextGenerationSettings settings = Settings(font);
            c.True(generator.Populate("Hello", settings), "laid out");
            System.Collections.Generic.IList<UIVertex> verts = generator.verts;
            c.True(verts.Count > 0, "the layout has vertices");
            // A marker in the cached list shows whether it is filled again.
            UIVertex marked = verts[0];
            marked.position = new Vector3(-12345.0f, 0.0f, 0.0f);
            verts[0] = marked;

            TextGenerationSettings outOfBounds = settings;
            outOfBounds.generateOutOfBounds = true;
            TextGenerationSettings nearScale = settings;
            nearScale.scaleFactor = 1.0f + 1e-7f;
            c.True(generator.Populate("Hello", settings), "the same request");
            c.True(generator.Populate("Hello", outOfBounds), "differing only in out-of-bounds characters");
            c.True(generator.Populate("Hello", nearScale), "a scale within the tolerance");
            c.Same(-12345.0f, generator.verts[0].position.x, "none of them laid the text out again");

            generator.Invalidate();
            generator.Populate("Hello", settings);
            c.True(generator.verts[0].position.x != -12345.0f, "after Invalidate the text is laid out again");
            verts = generator.verts;
            marked = verts[0];
            marked.position = new Vector3(-12345.0f, 0.0f, 0.0f);
            verts[0] = marked;
            TextGenerationSettings bigger = settings;
            bigger.fontSize = 20;
            generator.Populate("Hello", bigger);
            c.True(generator.verts[0].position.x != -12345.0f, "another size is laid out");
            generator.Populate("Hello!", bigger);
            c.True(generator.characterCount >= 6, "another text is laid out");
            c.True(generator.characterCountVisible <= 6, "never more visible characters than the text has");
            c.Same(generator.vertexCount, generator.GetVerticesArray().Length, "the vertex array holds the vertex count");
            c.Same(generator.lineCount, generator.GetLinesArray().Length, "one line record a line");
            c.True(generator.lineCount >= 1, "at least one line");

            float width = generator.GetPreferredWidth("Hello", settings);
            float widerWidth = generator.GetPreferredWidth("Hello Hello", settings);
            c.True(width > 0.0f && widerWidth > width, "a longer text is wider: " + width + " " + widerWidth);
            c.True(generator.GetPreferredHeight("Hello", settings) > 0.0f, "a line has a height");

            TextGenerationSettings bestFit = settings;
            bestFit.bestFit = true;
            bestFit.bestFitMinSize = 8;
            bestFit.bestFitMaxSize = 40;
            bestFit.extents = new Vector2(60.0f, 30.0f);
            generator.Populate("Hello", bestFit);
            c.True(generator.fontSizeUsedForBestFit >= 8 && generator.fontSizeUsedForBestFit <= 40,
                   "best fit chose a size within the limits: " + generator.fontSizeUsedForBestFit);
            ((IDisposable)generator).Dispose();
            Object.DestroyImmediate(font);
            return c.Report();
        }

        public static string StaticFontsDropSizeStyleAndBestFit()
        {
            Checks c = new Checks();
            Font font = new Font("Static");
            TextGenerator generator = new TextGenerator();
            TextGenerationSettings settings = Settings(font);
            settings.fontSize = 12;
            settings.fontStyle = FontStyle.Bold;
            settings.bestFit = true;
            TextGenerationSettings validated = TextGenerator.ValidatedSettings(settings);
            c.True(validated.fontSize == 0 && validated.fontStyle == FontStyle.Normal && !validated.bestFit, "the layout's settings");
            generator.Populate("Hi", settings);
            generator.Populate("Hi", settings);
            TextGenerationSettings kept = (TextGenerationSettings)typeof(TextGenerator).GetField("lastSettings", kPrivate).GetValue(generator);
            c.Same(12, kept.fontSize, "the cache keeps the settings as passed");
            c.True(kept.bestFit, "best fit as passed");
            ((IDisposable)generator).Dispose();
            Object.DestroyImmediate(font);
            return c.Report();
        }

        public static string ResultListsAreFilledInPlace()
        {
            Checks c = new Checks();
            TextGenerator fresh = new TextGenerator(4);
            c.Same(0, fresh.vertexCount, "never populated: no vertices");
            System.Collections.Generic.List<UIVertex> vertices = new System.Collections.Generic.List<UIVertex>();
            fresh.GetVertices(vertices);
            c.Same(0, vertices.Count, "never populated: the list stays empty");
            c.Same("ArgumentException:The results list cannot be null", Thrown(() => fresh.GetVertices(null)), "a null list");
            c.Same("ArgumentException:The results list cannot be null", Thrown(() => fresh.GetLines(null)), "a null line list");

            Font font = Font.CreateDynamicFontFromOSFont("DejaVu Sans", 16);
            fresh.Populate("Fill me", Settings(font));
            System.Collections.Generic.List<UIVertex> roomy = new System.Collections.Generic.List<UIVertex>(1000);
            fresh.GetVertices(roomy);
            c.True(roomy.Count > 0 && roomy.Capacity == 1000, "a roomy list keeps its storage: " + roomy.Capacity);
            System.Collections.Generic.List<UIVertex> small = new System.Collections.Generic.List<UIVertex>();
            small.Add(UIVertex.simpleVert);
            System.Collections.Generic.List<UIVertex>.Enumerator running = small.GetEnumerator();
            fresh.GetVertices(small);
            c.Same(roomy.Count, small.Count, "the same records");
            c.Same(small.Count, small.Capacity, "a short list grows to exactly the count");
            c.Same("InvalidOperationException", Thrown(() => running.MoveNext()).Split(':')[0], "a running enumerator sees the change");
            System.Collections.Generic.List<UICharInfo> characters = new System.Collections.Generic.List<UICharInfo>();
            fresh.GetCharacters(characters);
            c.Same(fresh.characterCount, characters.Count, "a record a character");
            c.Same(fresh.characterCount, fresh.GetCharactersArray().Length, "the character array");

            ((IDisposable)fresh).Dispose();
            ((IDisposable)fresh).Dispose();
            c.Same("NullReferenceException:GetRef", Thrown(() => { int ignored = fresh.vertexCount; }), "a released generator");
            c.Same("NullReferenceException:GetRef", Thrown(() => fresh.Populate("again", Settings(font))), "populating a released one");
            Object.DestroyImmediate(font);
            return c.Report();
        }

        public static string VerticesHaveTheirDefaults()
        {
            Checks c = new Checks();
            UIVertex simple = UIVertex.simpleVert;
            c.True(simple.position == Vector3.zero && simple.normal == new Vector3(0.0f, 0.0f, -1.0f), "at the origin, facing back");
            c.True(simple.color.r == 255 && simple.color.a == 255 && UIVertex.defaultColor.g == 255, "white");
            c.True(simple.tangent == new Vector4(1.0f, 0.0f, 0.0f, -1.0f) && UIVertex.defaultTangent == simple.tangent, "the tangent");
            c.Same(60, System.Runtime.InteropServices.Marshal.SizeOf(typeof(UIVertex)), "60 bytes");
            c.Same(12, System.Runtime.InteropServices.Marshal.SizeOf(typeof(UICharInfo)), "12 bytes");
            c.Same(8, System.Runtime.InteropServices.Marshal.SizeOf(typeof(UILineInfo)), "8 bytes");
            return c.Report();
        }
    }
}
