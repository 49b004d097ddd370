// Case tables of the managed texture classes, run by the script bindings' tests: each returns its
// failed cases, one a line, so an empty text means every case held.
using System;
using OrlenEngine;
using OrlenTests.Api;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.Textures
{
    public static class TextureCases
    {
        const string kNotReadable = "OrlenException: Texture '' is not readable, the texture memory can not be accessed from scripts. You can make the texture readable in the Texture Import Settings.";
        const string kCreationFailed = "OrlenException: Failed to create texture because of invalid parameters.";

        // Channels that survive 8 bits exactly.
        static Color Grey(int i) { return new Color(i / 255f, (255 - i) / 255f, (i * 7 % 256) / 255f, (i * 3 % 256) / 255f); }

        // As bytes: float channels stored in 8 bits come back within rounding.
        static string Text(Color c)
        {
            return string.Format("{0},{1},{2},{3}", Math.Round(c.r * 255), Math.Round(c.g * 255), Math.Round(c.b * 255), Math.Round(c.a * 255));
        }
        static string Text(Color32 c) { return string.Format("{0},{1},{2},{3}", c.r, c.g, c.b, c.a); }

        // A render texture as scripts make one; the native test reads its fields.
        public static RenderTexture ConfiguredRenderTexture()
        {
            RenderTexture texture = new RenderTexture(64, 32, 16, RenderTextureFormat.RHalf, RenderTextureReadWrite.Linear);
            texture.width = 128;
            return texture;
        }

        public static string RenderTextures()
        {
            Checks c = new Checks();
            RenderTexture texture = new RenderTexture(64, 32, 24, RenderTextureFormat.ARGB32);
            c.Same(64, texture.width, "width");
            c.Same(32, texture.height, "height");
            texture.height = 48;
            c.Same(48, texture.height, "set height");
            texture.format = RenderTextureFormat.RGHalf;
            c.Same((int)RenderTextureFormat.RGHalf, (int)texture.format, "format");
            texture.format = (RenderTextureFormat)(-1);
            c.Same((int)RenderTextureFormat.RGHalf, (int)texture.format, "a negative format is refused");
            texture.depth = 0;
            texture.DiscardContents();
            texture.MarkRestoreExpected();
            RenderTexture.active = null;
            Object.DestroyImmediate(texture);

            RenderTexture temporary = RenderTexture.GetTemporary(16, 16, 16);
            c.True(temporary != null, "temporary");
            RenderTexture.ReleaseTemporary(temporary);
            c.True(RenderTexture.GetTemporary(16, 16, 16) == temporary, "an equal request reuses it");
            c.True(RenderTexture.GetTemporary(16, 16, 0) != temporary, "another depth makes another");
            RenderTexture.ReleaseTemporary(temporary);
            RenderTexture.ReleaseTemporary(temporary);
            c.True(RenderTexture.GetTemporary(16, 16, 0, RenderTextureFormat.ARGB32, RenderTextureReadWrite.Linear, 3) == null, "anti-aliasing 3");
            return c.Report();
        }

        public static string Creation()
        {
            Checks c = new Checks();
            Texture2D plain = new Texture2D(4, 4);
            c.Same((int)TextureFormat.ARGB32, (int)plain.format, "two-argument format");
            c.Same(4, plain.width, "width");
            c.Same(4, plain.height, "height");
            c.Same(0.25f, plain.texelSize.x, "texel width");
            c.Same(0.25f, plain.texelSize.y, "texel height");
            c.Same("Exception: not implemented", Catch.Of(() => { plain.width = 8; }), "base width setter");
            c.Same("Exception: not implemented", Catch.Of(() => { plain.height = 8; }), "base height setter");
            Texture2D wide = new Texture2D(16, 8, TextureFormat.RGB24, false, true);
            c.Same((int)TextureFormat.RGB24, (int)wide.format, "given format");
            c.Same(0.125f, wide.texelSize.y, "texel height of 8");
            foreach (int[] size in new int[][] { new int[] { 16385, 4 }, new int[] { 4, -1 } })
                c.Same(kCreationFailed, Catch.Of(() => new Texture2D(size[0], size[1])), "size " + size[0] + "x" + size[1]);
            c.Same(kCreationFailed, Catch.Of(() => new Texture2D(4, 4, (TextureFormat)23, false)), "format 23");
            c.Same("nothing", Catch.Of(() => new Texture2D(16384, 1, TextureFormat.Alpha8, false)), "16384 wide");
            c.Same(kCreationFailed, Catch.Of(() => new Texture3D(48, 16, 16, TextureFormat.RGBA32, false)), "volume of 48");
            c.Same(kCreationFailed, Catch.Of(() => new Texture3D(16, 16, 16, TextureFormat.DXT1, false)), "compressed volume");
            Texture3D volume = new Texture3D(8, 4, 2, TextureFormat.RGBA32, true);
            c.Same(8, volume.width, "volume width");
            c.Same(4, volume.height, "volume height");
            return c.Report();
        }

        // Made for the native side to inspect.
        public static Texture2D Configured()
        {
            Texture2D t = new Texture2D(8, 8, TextureFormat.RGBA32, true, true);
            t.filterMode = FilterMode.Trilinear;
            t.wrapMode = TextureWrapMode.Clamp;
            t.anisoLevel = 5;
            return t;
        }

        public static Texture2D White() { return Texture2D.whiteTexture; }

        public static string PixelRoundTrips()
        {
            Checks c = new Checks();
            Texture2D t = new Texture2D(4, 2, TextureFormat.RGBA32, false);
            Color[] colours = new Color[8];
            for (int i = 0; i < 8; ++i)
                colours[i] = Grey(i * 30 + 5);
            t.SetPixels(colours);
            Color[] back = t.GetPixels();
            c.Same(8, back.Length, "GetPixels of 4x2");
            for (int i = 0; i < 8; ++i)
                c.Same(Text(colours[i]), Text(back[i]), "pixel " + i);
            t.SetPixel(3, 1, Grey(200));
            c.Same(Text(Grey(200)), Text(t.GetPixels(3, 1, 1, 1, 0)[0]), "SetPixel then block read");
            // Texel (x, y) lies at u = x / width, v = y / height.
            c.Same(Text(Grey(200)), Text(t.GetPixelBilinear(0.75f, 0.5f)), "bilinear on a texel");

            Color32[] bytes = new Color32[8];
            for (int i = 0; i < 8; ++i)
                bytes[i] = new Color32((byte)(i * 31), (byte)(255 - i), (byte)(i * 9), (byte)(100 + i));
            t.SetPixels32(bytes);
            Color32[] bytesBack = t.GetPixels32();
            c.Same(8, bytesBack.Length, "GetPixels32 of 4x2");
            for (int i = 0; i < 8; ++i)
                c.Same(Text(bytes[i]), Text(bytesBack[i]), "pixel32 " + i);

            // A mip level's block is the level's size, never below 1.
            Texture2D mipped = new Texture2D(16, 8, TextureFormat.RGBA32, true);
            Color[] two = { Grey(10), Grey(20) };
            mipped.SetPixels(two, 3);
            Color[] level = mipped.GetPixels(3);
            c.Same(2, level.Length, "mip 3 of 16x8");
            c.Same(Text(Grey(20)), Text(level.Length == 2 ? level[1] : new Color()), "mip 3 second pixel");
            c.Same(1, mipped.GetPixels(4).Length, "mip 4 of 16x8");
            return c.Report();
        }

        public static string GetPixels32Sizes()
        {
            Checks c = new Checks();
            Texture2D blocks = new Texture2D(64, 64, TextureFormat.DXT1, true);
            Texture2D plain = new Texture2D(64, 64, TextureFormat.RGBA32, true);
            c.Same(256, blocks.GetPixels32(2).Length, "block format mip 2");
            c.Same(256, plain.GetPixels32(2).Length, "uncompressed mip 2");
            c.Same(16, blocks.GetPixels32(5).Length, "block format mip 5 is a whole block");
            c.Same(4, plain.GetPixels32(5).Length, "uncompressed mip 5");
            c.True(plain.GetPixels32(7) == null, "mip 7 of a 7-level chain");
            c.True(plain.GetPixels32(-1) == null, "mip -1");
            Texture2D single = new Texture2D(4, 4, TextureFormat.RGBA32, false);
            single.SetPixels32(new Color32[16], 1);
            return c.Report();
        }

        // A rectangle of more pixels than one array holds: the texture refuses it, nothing is made.
        public static string HugeRectangle()
        {
            Checks c = new Checks();
            Texture2D plain = new Texture2D(64, 64, TextureFormat.RGBA32, false);
            c.Same(0, plain.GetPixels(0, 0, 70000, 70000, 0).Length, "70000 x 70000");
            c.Same(4, plain.GetPixels(0, 0, 2, 2, 0).Length, "2 x 2");
            return c.Report();
        }

        public static string Refusals()
        {
            Checks c = new Checks();
            Texture2D t = new Texture2D(4, 4, TextureFormat.RGBA32, false);
            c.True(!t.Resize(8, 8, TextureFormat.DXT1, false), "resize to a compressed format");
            c.True(t.Resize(8, 4, TextureFormat.RGB24, false), "resize");
            c.Same(8, t.width, "resized width");
            c.Same((int)TextureFormat.RGB24, (int)t.format, "resized format");
            t.SetPixels(new Color[3]);
            t.Apply(false, true);
            Action[] gated =
            {
                () => t.SetPixel(0, 0, Color.red),
                () => t.GetPixelBilinear(0.5f, 0.5f),
                () => t.SetPixels(new Color[32]),
                () => t.SetPixels32(new Color32[32]),
                () => t.GetPixels(),
                () => t.GetPixels32(),
                () => t.Apply(),
                () => t.ReadPixels(new Rect(0, 0, 4, 4), 0, 0, false),
            };
            for (int i = 0; i < gated.Length; ++i)
                c.Same(kNotReadable, Catch.Of(gated[i]), "gated call " + i);
            c.Same((int)TextureFormat.RGB24, (int)t.format, "format is not gated");
            c.True(!t.Resize(4, 4, TextureFormat.RGBA32, false), "resize of an unreadable texture");

            Texture2D gone = new Texture2D(4, 4);
            Object.DestroyImmediate(gone);
            c.Same("NullReferenceException: ", Catch.Of(() => { int w = gone.width; }), "width of a destroyed texture");
            c.Same("NullReferenceException: ", Catch.Of(() => gone.GetPixels()), "pixels of a destroyed texture");
            c.Same("NullReferenceException: ", Catch.Of(() => { gone.filterMode = FilterMode.Point; }), "settings of a destroyed texture");
            return c.Report();
        }

        // A 2x2x2 volume with mips: level 0 from the colours, then level 1 rebuilt by Apply.
        public static Texture3D Volume()
        {
            Texture3D v = new Texture3D(2, 2, 2, TextureFormat.RGBA32, true);
            Color[] colours = new Color[8];
            for (int i = 0; i < 8; ++i)
                colours[i] = Grey(i * 30);
            v.SetPixels(colours);
            v.SetPixels(new Color[1], 2);
            v.Apply();
            return v;
        }
    }
}
