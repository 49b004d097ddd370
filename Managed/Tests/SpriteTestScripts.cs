// Case table of the managed Sprite and DataUtility, run by the script bindings' tests: it returns
// its failed cases, one a line, so an empty text means every case held.
using OrlenEngine;
using OrlenEngine.Sprites;

namespace OrlenTests.Sprites
{
    public static class SpriteCases
    {
        // tight: packed without rectangle packing; packed: rectangle-packed, rect (1, 2, 30, 40),
        // 16 pixels per unit, border (1, 2, 3, 4), texture rectangle (5, 6, 7, 8), no texture.
        public static string Read(Sprite tight, Sprite packed)
        {
            string failures = "";
            try
            {
                Rect unused = tight.textureRect;
                failures += "a tight sprite answered a texture rectangle " + unused.width + "\n";
            }
            catch (OrlenException e)
            {
                if (e.Message != "Sprite is not rectangle-packed. TextureRect is invalid.")
                    failures += "message: " + e.Message + "\n";
            }
            if (packed.textureRect.x != 5 || packed.textureRect.height != 8)
                failures += "textureRect\n";
            if (packed.rect.y != 2 || packed.rect.width != 30)
                failures += "rect\n";
            if (packed.pixelsPerUnit != 16)
                failures += "pixelsPerUnit\n";
            if (packed.border.x != 1 || packed.border.w != 4)
                failures += "border\n";
            Vector2 min = DataUtility.GetMinSize(packed);
            if (min.x != 4 || min.y != 6)
                failures += "GetMinSize " + min.x + " " + min.y + "\n";
            Vector4 outer = DataUtility.GetOuterUV(packed);
            Vector4 inner = DataUtility.GetInnerUV(packed);
            if (outer.x != 0 || outer.w != 1 || inner.z != 1)
                failures += "UVs without a texture\n";
            Vector4 padding = DataUtility.GetPadding(packed);
            if (padding.x != 0 || padding.z != 23 || padding.w != 32)
                failures += "GetPadding " + padding.z + " " + padding.w + "\n";
            if (packed.texture != null)
                failures += "texture\n";
            return failures;
        }
    }
}
