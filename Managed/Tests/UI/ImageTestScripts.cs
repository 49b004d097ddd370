// Case tables of the image: its four meshes, its fix-ups and sizes, and the alpha hit test, run
// by UIEventSystemTests: each returns its failed cases, one a line.
using System;
using System.Reflection;
using OrlenEngine;
using OrlenEngine.UI;
using OrlenTests.MathTypes;

namespace OrlenTests.UI
{
    using System.Collections.Generic;

    // An image whose mesh a case fills directly.
    public class ProbeImage : Image
    {
        public VertexHelper Fill()
        {
            VertexHelper vh = new VertexHelper();
            OnPopulateMesh(vh);
            return vh;
        }
    }

    public static class ImageKit
    {
        // A sprite over a 64 x 64 texture: its rectangle size, border (left, bottom, right, top) and
        // the drawn part of it (the rest trimmed as transparent margins).
        public static Sprite Sprite(Texture2D texture, float width, float height, Vector4 border, Rect drawn)
        {
            Rect rect = new Rect(0, 0, width, height);
            Vector2 offset = new Vector2(drawn.x, drawn.y);
            return TestInput.MakeSprite(texture, ref rect, ref border, 100, ref drawn, ref offset);
        }

        public static Sprite Sprite(Texture2D texture, float width, float height, Vector4 border)
        {
            return Sprite(texture, width, height, border, new Rect(0, 0, width, height));
        }

        public static ProbeImage Image(TestScene scene, Sprite sprite, Vector2 size, Image.ImageDrawMode mode)
        {
            Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.WorldSpace, new Vector2(400, 400));
            ProbeImage image = UIScene.Graphic<ProbeImage>(scene, "Image", canvas.transform, size);
            image.sprite = sprite;
            image.drawMode = mode;
            return image;
        }

        public static string R(float value) { return LayoutPlacement.Round(value); }

        public static Vector3 Position(VertexHelper vh, int i)
        {
            UIVertex v = new UIVertex();
            vh.ReadVertex(ref v, i);
            return v.position;
        }

        public static Vector2 UV(VertexHelper vh, int i)
        {
            UIVertex v = new UIVertex();
            vh.ReadVertex(ref v, i);
            return v.uv0;
        }

        // Every vertex as "x,y".
        public static string Positions(VertexHelper vh)
        {
            List<string> parts = new List<string>();
            for (int i = 0; i < vh.GetVertexCount(); i++)
            {
                Vector3 p = Position(vh, i);
                parts.Add(R(p.x) + "," + R(p.y));
            }
            return string.Join(" ", parts.ToArray());
        }

        // The quad count and the box around every vertex, "n: x0,y0..x1,y1".
        public static string Box(VertexHelper vh)
        {
            if (vh.GetVertexCount() == 0)
                return "0";
            float x0 = float.MaxValue, y0 = float.MaxValue, x1 = float.MinValue, y1 = float.MinValue;
            for (int i = 0; i < vh.GetVertexCount(); i++)
            {
                Vector3 p = Position(vh, i);
                x0 = Math.Min(x0, p.x);
                y0 = Math.Min(y0, p.y);
                x1 = Math.Max(x1, p.x);
                y1 = Math.Max(y1, p.y);
            }
            return vh.GetVertexCount() / 4 + ": " + R(x0) + "," + R(y0) + ".." + R(x1) + "," + R(y1);
        }

        // The distinct corners of the mesh, sorted.
        public static string Corners(VertexHelper vh)
        {
            List<string> parts = new List<string>();
            for (int i = 0; i < vh.GetVertexCount(); i++)
            {
                Vector3 p = Position(vh, i);
                string corner = R(p.x) + "," + R(p.y);
                if (!parts.Contains(corner))
                    parts.Add(corner);
            }
            return string.Join(" ", parts.ToArray());
        }

        public static bool AllFinite(VertexHelper vh)
        {
            for (int i = 0; i < vh.GetVertexCount(); i++)
            {
                Vector3 p = Position(vh, i);
                Vector2 uv = UV(vh, i);
                foreach (float f in new[] { p.x, p.y, uv.x, uv.y })
                {
                    if (float.IsNaN(f) || float.IsInfinity(f))
                        return false;
                }
            }
            return true;
        }
    }

    public static class ImageMeshCases
    {
        public static string StretchedAndNineSliceMeshes()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Texture2D texture = new Texture2D(64, 64);
                ProbeImage image = ImageKit.Image(scene, null, new Vector2(100, 50), Image.ImageDrawMode.Stretched);
                c.Same("-50,-25 -50,25 50,25 50,-25", ImageKit.Positions(image.Fill()), "no sprite: the graphic's own quad");
                c.Same("0 0", image.preferredWidth + " " + image.preferredHeight, "no sprite: no preferred size");

                image.sprite = ImageKit.Sprite(texture, 40, 20, Vector4.zero, new Rect(4, 2, 32, 16));
                VertexHelper vh = image.Fill();
                c.Same("-40,-20 -40,20 40,20 40,-20", ImageKit.Positions(vh), "the transparent margins are trimmed in proportion");
                c.Same("0.06,0.03 0.56,0.28", ImageKit.R(ImageKit.UV(vh, 0).x) + "," + ImageKit.R(ImageKit.UV(vh, 0).y) + " " +
                       ImageKit.R(ImageKit.UV(vh, 2).x) + "," + ImageKit.R(ImageKit.UV(vh, 2).y), "the drawn part's texture coordinates");

                image.sprite = ImageKit.Sprite(texture, 40, 20, Vector4.zero);
                image.rectTransform.sizeDelta = new Vector2(100, 100);
                image.keepAspect = true;
                c.Same("-50,-25 -50,25 50,25 50,-25", ImageKit.Positions(image.Fill()), "a 2:1 sprite in a square keeps its aspect, centred on the pivot");

                image.sprite = ImageKit.Sprite(texture, 40, 40, new Vector4(10, 10, 10, 10));
                image.drawMode = Image.ImageDrawMode.NineSlice;
                vh = image.Fill();
                c.Same("9: -50,-50..50,50", ImageKit.Box(vh), "nine cells over the rectangle");
                c.Same("-50,-50 -50,-40 -40,-40 -40,-50", ImageKit.Positions(vh).Substring(0, 31), "the bottom-left cell first, border-sized");
                image.drawCenter = false;
                c.Same(32, image.Fill().GetVertexCount(), "without the centre cell");
                image.rectTransform.sizeDelta = new Vector2(10, 100);
                image.drawCenter = true;
                vh = image.Fill();
                c.Same("-5 0 0 5", ImageKit.R(ImageKit.Position(vh, 0).x) + " " + ImageKit.R(ImageKit.Position(vh, 2).x) + " " +
                       ImageKit.R(ImageKit.Position(vh, 12).x) + " " + ImageKit.R(ImageKit.Position(vh, 26).x),
                       "borders wider than the rectangle shrink by one ratio; the centre column has no width");
            }
            return c.Report();
        }

        public static string TiledMeshesRepeatTheCentreAndStopAtTheVertexLimit()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Texture2D texture = new Texture2D(64, 64);
                ProbeImage image = ImageKit.Image(scene, ImageKit.Sprite(texture, 40, 40, Vector4.zero), new Vector2(4020, 40), Image.ImageDrawMode.Tiled);
                VertexHelper vh = image.Fill();
                c.Same(101 * 4, vh.GetVertexCount(), "100.5 tiles make 101 columns");
                c.Same("0.31", ImageKit.R(ImageKit.UV(vh, 100 * 4 + 2).x), "the last column covers half the texture");
                c.Same("2010", ImageKit.R(ImageKit.Position(vh, 100 * 4 + 2).x), "and ends at the rectangle's edge");

                image.sprite = ImageKit.Sprite(texture, 40, 40, new Vector4(20, 0, 20, 0));
                image.rectTransform.sizeDelta = new Vector2(100, 40);
                vh = image.Fill();
                c.Same("-30,-20 -30,20 30,20 30,-20", ImageKit.Positions(vh).Substring(0, 27), "no centre in the sprite: one tile over the inner area");

                string[] degenerate = { "19.9999 1000 0", "30 100 36", "0.00001 1000 0" };
                foreach (string line in degenerate)
                {
                    string[] f = line.Split(' ');
                    float side = float.Parse(f[0]);
                    image.sprite = ImageKit.Sprite(texture, 40, 40, new Vector4(side, 0, side, 0));
                    if (side < 0.001f)
                        image.sprite = ImageKit.Sprite(texture, side, 40, Vector4.zero);
                    image.rectTransform.sizeDelta = new Vector2(float.Parse(f[1]), 40);
                    vh = image.Fill();
                    int expected = int.Parse(f[2]);
                    if (expected > 0)
                        c.Same(expected, vh.GetVertexCount(), "a negative tile width counts as one tile: " + line);
                    else
                        c.True(vh.GetVertexCount() < VertexHelper.kMaxVertexCount && vh.GetVertexCount() > 60000,
                               "endless tiles stop below the vertex limit: " + line + " gave " + vh.GetVertexCount());
                    c.True(ImageKit.AllFinite(vh), "no NaN or infinity: " + line);
                }

                image.drawMode = Image.ImageDrawMode.Stretched;
                image.sprite = ImageKit.Sprite(texture, 0.3f, 20, Vector4.zero);
                c.True(ImageKit.AllFinite(image.Fill()), "a sprite under half a pixel wide draws without NaN");
            }
            return c.Report();
        }

        public static string FilledMeshesCutLinearlyAndRadially()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Texture2D texture = new Texture2D(64, 64);
                ProbeImage image = ImageKit.Image(scene, ImageKit.Sprite(texture, 40, 40, Vector4.zero), new Vector2(100, 100), Image.ImageDrawMode.Filled);
                // method origin clockwise amount → quads and their box
                string[] cases =
                {
                    "4 0 1 0.0005 0",
                    "4 0 1 1 1: -50,-50..50,50",
                    "4 0 1 0.25 1: -50,-50..0,0",
                    "4 1 1 0.25 1: 0,-50..50,0",
                    "4 2 1 0.25 1: 0,0..50,50",
                    "4 3 1 0.25 1: -50,0..0,50",
                    "4 0 1 0.5 2: -50,-50..0,50",
                    "3 0 1 0.5 1: -50,-50..0,50",
                    "3 0 0 0.5 1: 0,-50..50,50",
                    "0 1 1 0.25 1: 25,-50..50,50",
                    "1 0 1 0.5 1: -50,-50..50,0",
                    "1 1 1 0.25 1: -50,25..50,50",
                    "0 0 1 0.25 1: -50,-50..-25,50",
                    "3 1 1 0.5 1: -50,0..50,50",
                    "3 1 0 0.5 1: -50,-50..50,0",
                    "3 2 1 0.5 1: 0,-50..50,50",
                    "3 3 1 0.5 1: -50,-50..50,0",
                };
                foreach (string line in cases)
                {
                    string[] f = line.Split(' ');
                    image.fillMethod = (Image.ImageFillMethod)int.Parse(f[0]);
                    image.fillOrigin = int.Parse(f[1]);
                    image.fillClockwise = f[2] == "1";
                    image.fillAmount = float.Parse(f[3]);
                    string expected = line.Substring(f[0].Length + f[1].Length + f[2].Length + f[3].Length + 4);
                    c.Same(expected, ImageKit.Box(image.Fill()), "method " + f[0] + " origin " + f[1] + " clockwise " + f[2] + " amount " + f[3]);
                }
                image.fillMethod = Image.ImageFillMethod.RadialQuarter;
                image.fillOrigin = 0;
                image.fillClockwise = true;
                image.fillAmount = 0.5f;
                c.Same("-50,-50 -50,50 50,50", ImageKit.Corners(image.Fill()), "a quarter sweep to the diagonal: the triangle above it");
                // origin, clockwise → the corners of the half-swept quarter: clockwise sweeps start along the
                // edge that runs clockwise from the corner, so each half is the triangle on that side
                string[] quarters = { "1 1 50,-50 -50,50 50,50", "2 1 -50,-50 50,50 50,-50", "3 1 -50,-50 -50,50 50,-50", "0 0 -50,-50 50,50 50,-50" };
                foreach (string line in quarters)
                {
                    string[] f = line.Split(' ');
                    image.fillOrigin = int.Parse(f[0]);
                    image.fillClockwise = f[1] == "1";
                    c.Same(line.Substring(4), ImageKit.Corners(image.Fill()), "half a quarter sweep around corner " + f[0] + ", clockwise " + f[1]);
                }
                image.fillClockwise = true;
                image.fillMethod = Image.ImageFillMethod.RadialFull;
                image.fillAmount = 0.125f;
                c.Same("-50,-50 0,0 0,-50", ImageKit.Corners(image.Fill()), "an eighth of a turn from the bottom, clockwise: towards the left");
                image.fillClockwise = false;
                c.Same("0,-50 0,0 50,-50", ImageKit.Corners(image.Fill()), "counter-clockwise: towards the right");
                image.fillMethod = Image.ImageFillMethod.RadialHalf;
                image.fillClockwise = true;
                image.fillAmount = 0.25f;
                c.Same("-50,-50 -50,50 0,-50", ImageKit.Corners(image.Fill()), "a quarter of the half turn on the bottom edge: from its left end to the half's far corner");
                image.fillMethod = Image.ImageFillMethod.Horizontal;
                image.fillOrigin = 1;
                image.fillAmount = 0.25f;
                VertexHelper vh = image.Fill();
                c.Same("0.47 0.63", ImageKit.R(ImageKit.UV(vh, 0).x) + " " + ImageKit.R(ImageKit.UV(vh, 2).x), "from the right: the right quarter of the texture");
            }
            return c.Report();
        }
    }

    public static class ImagePropertyCases
    {
        private static void Stored(Image image, Image.ImageFillMethod method, int origin, float amount)
        {
            Type type = typeof(Image);
            type.GetField("m_FillMethod", BindingFlags.NonPublic | BindingFlags.Instance).SetValue(image, method);
            type.GetField("m_FillOrigin", BindingFlags.NonPublic | BindingFlags.Instance).SetValue(image, origin);
            type.GetField("m_FillAmount", BindingFlags.NonPublic | BindingFlags.Instance).SetValue(image, amount);
        }

        public static string FixUpsSettersAndSizes()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Texture2D texture = new Texture2D(64, 64);
                Sprite sprite = ImageKit.Sprite(texture, 40, 20, new Vector4(3, 4, 5, 6));
                ProbeImage image = ImageKit.Image(scene, sprite, new Vector2(100, 50), Image.ImageDrawMode.Stretched);

                image.fillMethod = Image.ImageFillMethod.RadialHalf;
                image.fillOrigin = 3;
                image.fillMethod = Image.ImageFillMethod.RadialHalf;
                c.Same(3, image.fillOrigin, "the same method again keeps the origin");
                image.fillMethod = Image.ImageFillMethod.Vertical;
                c.Same(0, image.fillOrigin, "a new method starts from origin 0");
                image.fillAmount = 2;
                c.Same(1f, image.fillAmount, "the amount is kept within 0 to 1");

                // stored method, origin, amount → origin and amount after loading
                string[] repairs = { "0 3 0.5 0 0.5", "1 1 0.5 1 0.5", "4 3 1.5 3 1", "4 5 -1 0 0", "2 -1 0.5 0 0.5", "3 2 0.5 2 0.5" };
                foreach (string line in repairs)
                {
                    string[] f = line.Split(' ');
                    Stored(image, (Image.ImageFillMethod)int.Parse(f[0]), int.Parse(f[1]), float.Parse(f[2]));
                    image.OnAfterDeserialize();
                    c.Same(f[3] + " " + f[4], image.fillOrigin + " " + image.fillAmount, "repaired " + line);
                }

                c.True(image.GetMainTexture() == texture, "the sprite's texture is the main texture");
                c.Same("40 20", image.preferredWidth + " " + image.preferredHeight, "stretched: the sprite's size");
                image.drawMode = Image.ImageDrawMode.NineSlice;
                c.Same("8 10", image.preferredWidth + " " + image.preferredHeight, "sliced: its borders");
                image.canvas.referencePixelsPerUnit = 50;
                c.Same(2f, image.pixelsPerUnit, "sprite pixels per canvas unit");
                image.ResizeToNative();
                c.Same("20 10", image.rectTransform.sizeDelta.x + " " + image.rectTransform.sizeDelta.y, "native size in canvas units");

                Sprite swap = ImageKit.Sprite(texture, 10, 10, Vector4.zero);
                image.overrideSprite = swap;
                c.True(image.overrideSprite == swap && image.sprite == sprite, "the override is shown, the sprite kept");
                c.True(!image.hasBorder, "the shown sprite has no border");
            }
            return c.Report();
        }

        public static string TheAlphaHitTestSamplesTheShownSprite()
        {
            Checks c = new Checks();
            using (TestScene scene = new TestScene())
            {
                Texture2D texture = new Texture2D(64, 64);
                Color[] pixels = new Color[64 * 64];
                for (int i = 0; i < pixels.Length; i++)
                    pixels[i] = new Color(1, 1, 1, (i % 64) < 32 ? 0 : 1);
                texture.SetPixels(pixels, 0);
                texture.Apply();
                Canvas canvas = scene.MakeCanvas("Canvas", RenderMode.ScreenSpaceOverlay, new Vector2(200, 100));
                Image image = UIScene.Graphic<Image>(scene, "Image", canvas.transform, new Vector2(100, 50));
                image.sprite = ImageKit.Sprite(texture, 64, 64, Vector4.zero);
                UIScene.Settle();

                c.True(image.AcceptsRaycastAt(new Vector2(60, 50), null), "threshold 1 accepts everywhere");
                image.hitAlphaThreshold = 0.5f;
                c.True(!image.AcceptsRaycastAt(new Vector2(60, 50), null), "the transparent left half refuses");
                c.True(image.AcceptsRaycastAt(new Vector2(140, 50), null), "the opaque right half accepts");

                texture.Apply(false, true);
                image.hitAlphaThreshold = 1;
                c.True(image.AcceptsRaycastAt(new Vector2(60, 50), null), "threshold 1 never reads the unreadable texture");
                image.hitAlphaThreshold = 0.5f;
                c.True(image.AcceptsRaycastAt(new Vector2(60, 50), null), "an unreadable texture is logged and accepted");
            }
            return c.Report();
        }
    }
}
