namespace OrlenEngine.UI
{
    // The alpha hit test: a point of the image takes a raycast where the sprite's texel alpha
    // reaches the threshold.
    public partial class Image
    {
        public virtual bool AcceptsRaycastAt(Vector2 screenPoint, Camera eventCamera)
        {
            if (m_HitAlphaThreshold >= 1f)
                return true;
            Sprite shown = displayedSprite;
            // The mapping goes through the assigned sprite: with only an override there is none to
            // map through, and the point is accepted as when nothing is shown.
            if (shown == null || m_Sprite == null)
                return true;

            Vector2 local;
            RectTransformUtility.ScreenPointToLocalPointInRectangle(GetRectTransform(), screenPoint, eventCamera, out local);
            Rect r = GetPixelSnappedRect();
            Vector2 pivot = GetRectTransform().pivot;
            local.x += pivot.x * r.width;
            local.y += pivot.y * r.height;
            local = MapToSpritePixels(local, r);

            Rect texels = shown.textureRect;
            Vector2 normalized = new Vector2(local.x / texels.width, local.y / texels.height);
            Texture2D texture = shown.texture;
            float u = Mathf.Lerp(texels.x, texels.xMax, normalized.x) / texture.width;
            float v = Mathf.Lerp(texels.y, texels.yMax, normalized.y) / texture.height;
            try
            {
                return texture.GetPixelBilinear(u, v).a >= m_HitAlphaThreshold;
            }
            catch (OrlenException e)
            {
                Debug.LogError("The image's alpha hit test cannot read its sprite's texture. " + e.Message +
                               " The point counts as inside the image; make the texture readable to test its alpha.", this);
                return true;
            }
        }

        // A point of the rectangle (origin at its lower-left corner) in sprite pixels: borders keep
        // their size, the centre is stretched (nine-slice) or repeats (tiled).
        private Vector2 MapToSpritePixels(Vector2 local, Rect r)
        {
            Rect spriteRect = m_Sprite.rect;
            if (m_DrawMode == ImageDrawMode.Stretched || m_DrawMode == ImageDrawMode.Filled)
                return new Vector2(local.x * spriteRect.width / r.width, local.y * spriteRect.height / r.height);

            Vector4 border = m_Sprite.border;
            Vector4 b = ShrinkBordersToFit(border / pixelsPerUnit, r);
            for (int axis = 0; axis < 2; axis++)
            {
                float low = b[axis];
                float high = b[axis + 2];
                float rectSize = r.size[axis];
                float spriteSize = spriteRect.size[axis];
                if (local[axis] <= low)
                    continue;
                if (rectSize - local[axis] <= high)
                {
                    local[axis] -= rectSize - spriteSize;
                    continue;
                }
                if (m_DrawMode == ImageDrawMode.NineSlice)
                {
                    float t = Mathf.InverseLerp(low, rectSize - high, local[axis]);
                    local[axis] = Mathf.Lerp(border[axis], spriteSize - border[axis + 2], t);
                }
                else
                {
                    float tile = spriteSize - border[axis] - border[axis + 2];
                    local[axis] = Wrap(local[axis] - low, tile) + border[axis];
                }
            }
            return local;
        }

        // A tile length of 0 has nothing to repeat: the point stays at the tile's start.
        private static float Wrap(float x, float length)
        {
            if (!(length > 0f))
                return 0f;
            return x - Mathf.Floor(x / length) * length;
        }
    }
}
