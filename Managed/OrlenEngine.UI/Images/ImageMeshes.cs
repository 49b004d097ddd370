using OrlenEngine.Sprites;

namespace OrlenEngine.UI
{
    // The image's four meshes. Positions are in the rect transform's local space, texture
    // coordinates in the sprite's texture; quad corners run bottom-left, top-left, top-right,
    // bottom-right.
    public partial class Image
    {
        // Shared by every image, valid during one mesh build on the main thread.
        private static readonly Vector2[] s_SliceVertices = new Vector2[4];
        private static readonly Vector2[] s_SliceUVs = new Vector2[4];
        private static readonly Vector3[] s_QuadPositions = new Vector3[4];
        private static readonly Vector3[] s_QuadUVs = new Vector3[4];

        // Tiling stops before the vertex count a mesh can hold, so an endless tiling ends and the
        // tiles made so far are still drawn.
        private static bool HasRoomForQuads(VertexHelper vh, int quads)
        {
            return vh.GetVertexCount() + 4 * quads < VertexHelper.kMaxVertexCount;
        }

        protected override void OnPopulateMesh(VertexHelper vh)
        {
            if (displayedSprite == null)
            {
                base.OnPopulateMesh(vh);
                return;
            }
            switch (m_DrawMode)
            {
                case ImageDrawMode.Stretched: BuildStretchedMesh(vh, m_KeepAspect); break;
                case ImageDrawMode.NineSlice: BuildNineSliceMesh(vh); break;
                case ImageDrawMode.Tiled: BuildTiledMesh(vh); break;
                case ImageDrawMode.Filled: BuildFilledMesh(vh, m_KeepAspect); break;
                default: vh.Clear(); break;
            }
        }

        private static void AppendQuad(VertexHelper vh, Vector2 min, Vector2 max, Color32 color, Vector2 uvMin, Vector2 uvMax)
        {
            int s = vh.GetVertexCount();
            vh.AddVertex(new Vector3(min.x, min.y, 0f), color, new Vector2(uvMin.x, uvMin.y));
            vh.AddVertex(new Vector3(min.x, max.y, 0f), color, new Vector2(uvMin.x, uvMax.y));
            vh.AddVertex(new Vector3(max.x, max.y, 0f), color, new Vector2(uvMax.x, uvMax.y));
            vh.AddVertex(new Vector3(max.x, min.y, 0f), color, new Vector2(uvMax.x, uvMin.y));
            vh.AddTriangle(s, s + 1, s + 2);
            vh.AddTriangle(s + 2, s + 3, s);
        }

        private static void AppendQuad(VertexHelper vh, Vector3[] positions, Color32 color, Vector3[] uvs)
        {
            int s = vh.GetVertexCount();
            for (int i = 0; i < 4; i++)
                vh.AddVertex(positions[i], color, new Vector2(uvs[i].x, uvs[i].y));
            vh.AddTriangle(s, s + 1, s + 2);
            vh.AddTriangle(s + 2, s + 3, s);
        }

        // The part of the rectangle the sprite's drawn area covers (its transparent margins
        // trimmed), shrunk to the sprite's aspect around the pivot on request.
        private Vector4 ComputeDrawRect(bool keepAspect)
        {
            Sprite shown = displayedSprite;
            Vector4 padding = shown == null ? Vector4.zero : DataUtility.GetPadding(shown);
            Vector2 size = shown == null ? Vector2.zero : shown.rect.size;
            Rect r = GetPixelSnappedRect();
            int w = Mathf.RoundToInt(size.x);
            int h = Mathf.RoundToInt(size.y);
            // A sprite that rounds to no pixels has no margins to trim on that axis.
            Vector4 v = new Vector4(
                w == 0 ? 0f : padding.x / w,
                h == 0 ? 0f : padding.y / h,
                w == 0 ? 1f : (w - padding.z) / w,
                h == 0 ? 1f : (h - padding.w) / h);
            if (keepAspect && size.sqrMagnitude > 0f)
            {
                float spriteRatio = size.x / size.y;
                float rectRatio = r.width / r.height;
                Vector2 pivot = GetRectTransform().pivot;
                if (spriteRatio > rectRatio)
                {
                    float oldHeight = r.height;
                    r.height = r.width * (1f / spriteRatio);
                    r.y += (oldHeight - r.height) * pivot.y;
                }
                else
                {
                    float oldWidth = r.width;
                    r.width = r.height * spriteRatio;
                    r.x += (oldWidth - r.width) * pivot.x;
                }
            }
            return new Vector4(r.x + r.width * v.x, r.y + r.height * v.y, r.x + r.width * v.z, r.y + r.height * v.w);
        }

        private void BuildStretchedMesh(VertexHelper vh, bool keepAspect)
        {
            Vector4 d = ComputeDrawRect(keepAspect);
            Sprite shown = displayedSprite;
            Vector4 uv = shown != null ? DataUtility.GetOuterUV(shown) : Vector4.zero;
            Color32 color32 = color;
            vh.Clear();
            vh.AddVertex(new Vector3(d.x, d.y), color32, new Vector2(uv.x, uv.y));
            vh.AddVertex(new Vector3(d.x, d.w), color32, new Vector2(uv.x, uv.w));
            vh.AddVertex(new Vector3(d.z, d.w), color32, new Vector2(uv.z, uv.w));
            vh.AddVertex(new Vector3(d.z, d.y), color32, new Vector2(uv.z, uv.y));
            vh.AddTriangle(0, 1, 2);
            vh.AddTriangle(2, 3, 0);
        }

        // Borders wider or taller together than the rectangle are scaled down by one ratio, so
        // they never cross.
        private static Vector4 ShrinkBordersToFit(Vector4 border, Rect rect)
        {
            Vector2 size = rect.size;
            for (int axis = 0; axis <= 1; axis++)
            {
                float sum = border[axis] + border[axis + 2];
                if (size[axis] < sum && sum != 0f)
                {
                    float ratio = size[axis] / sum;
                    border[axis] *= ratio;
                    border[axis + 2] *= ratio;
                }
            }
            return border;
        }

        private void BuildNineSliceMesh(VertexHelper vh)
        {
            if (!hasBorder)
            {
                BuildStretchedMesh(vh, false);
                return;
            }
            Sprite shown = displayedSprite;
            Vector4 outer = DataUtility.GetOuterUV(shown);
            Vector4 inner = DataUtility.GetInnerUV(shown);
            Vector4 padding = DataUtility.GetPadding(shown) / pixelsPerUnit;
            Rect r = GetPixelSnappedRect();
            Vector4 b = ShrinkBordersToFit(shown.border / pixelsPerUnit, r);

            s_SliceVertices[0] = new Vector2(padding.x, padding.y);
            s_SliceVertices[3] = new Vector2(r.width - padding.z, r.height - padding.w);
            s_SliceVertices[1] = new Vector2(b.x, b.y);
            s_SliceVertices[2] = new Vector2(r.width - b.z, r.height - b.w);
            for (int i = 0; i < 4; i++)
            {
                s_SliceVertices[i].x += r.x;
                s_SliceVertices[i].y += r.y;
            }
            s_SliceUVs[0] = new Vector2(outer.x, outer.y);
            s_SliceUVs[1] = new Vector2(inner.x, inner.y);
            s_SliceUVs[2] = new Vector2(inner.z, inner.w);
            s_SliceUVs[3] = new Vector2(outer.z, outer.w);

            Color32 color32 = color;
            vh.Clear();
            for (int c = 0; c < 3; c++)
            {
                for (int k = 0; k < 3; k++)
                {
                    if (!m_DrawCenter && c == 1 && k == 1)
                        continue;
                    AppendQuad(vh, new Vector2(s_SliceVertices[c].x, s_SliceVertices[k].y), new Vector2(s_SliceVertices[c + 1].x, s_SliceVertices[k + 1].y),
                               color32, new Vector2(s_SliceUVs[c].x, s_SliceUVs[k].y), new Vector2(s_SliceUVs[c + 1].x, s_SliceUVs[k + 1].y));
                }
            }
        }

        // A tile size that is not positive (borders that leave no centre, or exceed the sprite)
        // spans the whole inner length as one tile.
        private static float UsableTileSize(float tile, float innerLength)
        {
            return tile > 0f && !float.IsInfinity(tile) ? tile : innerLength;
        }

        // The far edge of the tile starting at `from`: a tile crossing `end` is cut there, and so
        // are its texture coordinates, in proportion.
        private static float NextTileEnd(float from, float tile, float end, float uvMin, float uvMax, out float clipUV)
        {
            float to = from + tile;
            clipUV = uvMax;
            if (to > end)
            {
                clipUV = uvMin + (end - from) * (uvMax - uvMin) / (to - from);
                to = end;
            }
            return to;
        }

        private void BuildTiledMesh(VertexHelper vh)
        {
            Sprite shown = displayedSprite;
            Vector4 outer = DataUtility.GetOuterUV(shown);
            Vector4 inner = DataUtility.GetInnerUV(shown);
            Vector4 border = shown.border;
            Vector2 spriteSize = shown.rect.size;
            Rect r = GetPixelSnappedRect();

            float tileWidth = (spriteSize.x - border.x - border.z) / pixelsPerUnit;
            float tileHeight = (spriteSize.y - border.y - border.w) / pixelsPerUnit;
            Vector4 b = ShrinkBordersToFit(border / pixelsPerUnit, r);
            Vector2 uvMin = new Vector2(inner.x, inner.y);
            Vector2 uvMax = new Vector2(inner.z, inner.w);
            float xMin = b.x;
            float xMax = r.width - b.z;
            float yMin = b.y;
            float yMax = r.height - b.w;
            Vector2 offset = r.position;
            Color32 color32 = color;

            vh.Clear();
            tileWidth = UsableTileSize(tileWidth, xMax - xMin);
            tileHeight = UsableTileSize(tileHeight, yMax - yMin);
            // Tiles too small to advance a coordinate would repeat for ever; the vertex limit
            // ends the run either way.
            if (m_DrawCenter)
            {
                for (float y1 = yMin; y1 < yMax && HasRoomForQuads(vh, 1);)
                {
                    float clipV;
                    float y2 = NextTileEnd(y1, tileHeight, yMax, uvMin.y, uvMax.y, out clipV);
                    for (float x1 = xMin; x1 < xMax && HasRoomForQuads(vh, 1);)
                    {
                        float clipU;
                        float x2 = NextTileEnd(x1, tileWidth, xMax, uvMin.x, uvMax.x, out clipU);
                        AppendQuad(vh, new Vector2(x1, y1) + offset, new Vector2(x2, y2) + offset, color32, uvMin, new Vector2(clipU, clipV));
                        if (!(x2 > x1))
                            break;
                        x1 = x2;
                    }
                    if (!(y2 > y1))
                        break;
                    y1 = y2;
                }
            }
            if (!hasBorder)
                return;

            for (float y1 = yMin; y1 < yMax && HasRoomForQuads(vh, 2);)
            {
                float clipV;
                float y2 = NextTileEnd(y1, tileHeight, yMax, uvMin.y, uvMax.y, out clipV);
                AppendQuad(vh, new Vector2(0f, y1) + offset, new Vector2(xMin, y2) + offset, color32, new Vector2(outer.x, uvMin.y), new Vector2(uvMin.x, clipV));
                AppendQuad(vh, new Vector2(xMax, y1) + offset, new Vector2(r.width, y2) + offset, color32, new Vector2(uvMax.x, uvMin.y), new Vector2(outer.z, clipV));
                if (!(y2 > y1))
                    break;
                y1 = y2;
            }
            for (float x1 = xMin; x1 < xMax && HasRoomForQuads(vh, 2);)
            {
                float clipU;
                float x2 = NextTileEnd(x1, tileWidth, xMax, uvMin.x, uvMax.x, out clipU);
                AppendQuad(vh, new Vector2(x1, 0f) + offset, new Vector2(x2, yMin) + offset, color32, new Vector2(uvMin.x, outer.y), new Vector2(clipU, uvMin.y));
                AppendQuad(vh, new Vector2(x1, yMax) + offset, new Vector2(x2, r.height) + offset, color32, new Vector2(uvMin.x, uvMax.y), new Vector2(clipU, outer.w));
                if (!(x2 > x1))
                    break;
                x1 = x2;
            }
            if (!HasRoomForQuads(vh, 4))
                return;
            AppendQuad(vh, new Vector2(0f, 0f) + offset, new Vector2(xMin, yMin) + offset, color32, new Vector2(outer.x, outer.y), new Vector2(uvMin.x, uvMin.y));
            AppendQuad(vh, new Vector2(xMax, 0f) + offset, new Vector2(r.width, yMin) + offset, color32, new Vector2(uvMax.x, outer.y), new Vector2(outer.z, uvMin.y));
            AppendQuad(vh, new Vector2(0f, yMax) + offset, new Vector2(xMin, r.height) + offset, color32, new Vector2(outer.x, uvMax.y), new Vector2(uvMin.x, outer.w));
            AppendQuad(vh, new Vector2(xMax, yMax) + offset, new Vector2(r.width, r.height) + offset, color32, new Vector2(uvMax.x, uvMax.y), new Vector2(outer.z, outer.w));
        }
    }
}
