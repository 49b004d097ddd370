using OrlenEngine.Sprites;

namespace OrlenEngine.UI
{
    // The filled image: a part of the stretched sprite, cut along one side or swept around a
    // corner, an edge's midpoint or the centre. Clockwise is as seen on screen.
    public partial class Image
    {
        private const float kQuarterTurn = 1.5707964f;

        private void BuildFilledMesh(VertexHelper vh, bool keepAspect)
        {
            float amount = m_FillAmount;
            int origin = m_FillOrigin;
            bool clockwise = m_FillClockwise;
            vh.Clear();
            if (amount < 0.001f)
                return;

            Vector4 d = ComputeDrawRect(keepAspect);
            Vector4 t = DataUtility.GetOuterUV(displayedSprite);
            Color32 color32 = color;
            if (m_FillMethod == ImageFillMethod.Horizontal)
            {
                float sweepPosition = (d.z - d.x) * amount;
                float sweepUV = (t.z - t.x) * amount;
                if (origin == 1)
                {
                    d.x = d.z - sweepPosition;
                    t.x = t.z - sweepUV;
                }
                else
                {
                    d.z = d.x + sweepPosition;
                    t.z = t.x + sweepUV;
                }
            }
            else if (m_FillMethod == ImageFillMethod.Vertical)
            {
                float sweepPosition = (d.w - d.y) * amount;
                float sweepUV = (t.w - t.y) * amount;
                if (origin == 1)
                {
                    d.y = d.w - sweepPosition;
                    t.y = t.w - sweepUV;
                }
                else
                {
                    d.w = d.y + sweepPosition;
                    t.w = t.y + sweepUV;
                }
            }

            if (amount >= 1f || m_FillMethod == ImageFillMethod.Horizontal || m_FillMethod == ImageFillMethod.Vertical)
            {
                SetQuadPart(d, t, 0f, 1f, 0f, 1f);
                AppendQuad(vh, s_QuadPositions, color32, s_QuadUVs);
                return;
            }

            switch (m_FillMethod)
            {
                case ImageFillMethod.RadialQuarter:
                    SetQuadPart(d, t, 0f, 1f, 0f, 1f);
                    if (CutQuadRadially(s_QuadPositions, s_QuadUVs, amount, clockwise, origin))
                        AppendQuad(vh, s_QuadPositions, color32, s_QuadUVs);
                    break;
                case ImageFillMethod.RadialHalf:
                {
                    int even = origin > 1 ? 1 : 0;
                    for (int side = 0; side < 2; side++)
                    {
                        float fx0 = 0f, fx1 = 1f, fy0 = 0f, fy1 = 1f;
                        if (origin == 0 || origin == 2)
                        {
                            fx0 = side == even ? 0f : 0.5f;
                            fx1 = side == even ? 0.5f : 1f;
                        }
                        else
                        {
                            fy0 = side == even ? 0.5f : 0f;
                            fy1 = side == even ? 1f : 0.5f;
                        }
                        SetQuadPart(d, t, fx0, fx1, fy0, fy1);
                        float local = Mathf.Clamp01(amount * 2f - (clockwise ? side : 1 - side));
                        if (CutQuadRadially(s_QuadPositions, s_QuadUVs, local, clockwise, (side + origin + 3) % 4))
                            AppendQuad(vh, s_QuadPositions, color32, s_QuadUVs);
                    }
                    break;
                }
                case ImageFillMethod.RadialFull:
                    for (int corner = 0; corner < 4; corner++)
                    {
                        float fx0 = corner < 2 ? 0f : 0.5f;
                        float fx1 = corner < 2 ? 0.5f : 1f;
                        float fy0 = corner == 0 || corner == 3 ? 0f : 0.5f;
                        float fy1 = corner == 0 || corner == 3 ? 0.5f : 1f;
                        SetQuadPart(d, t, fx0, fx1, fy0, fy1);
                        int q = (corner + origin) % 4;
                        float local = Mathf.Clamp01(amount * 4f - (clockwise ? q : 3 - q));
                        if (CutQuadRadially(s_QuadPositions, s_QuadUVs, local, clockwise, (corner + 2) % 4))
                            AppendQuad(vh, s_QuadPositions, color32, s_QuadUVs);
                    }
                    break;
            }
        }

        // The part of the draw rectangle (and of its texture coordinates) between the fractions.
        private static void SetQuadPart(Vector4 d, Vector4 t, float fx0, float fx1, float fy0, float fy1)
        {
            float x0 = Mathf.Lerp(d.x, d.z, fx0), x1 = Mathf.Lerp(d.x, d.z, fx1);
            float y0 = Mathf.Lerp(d.y, d.w, fy0), y1 = Mathf.Lerp(d.y, d.w, fy1);
            float u0 = Mathf.Lerp(t.x, t.z, fx0), u1 = Mathf.Lerp(t.x, t.z, fx1);
            float v0 = Mathf.Lerp(t.y, t.w, fy0), v1 = Mathf.Lerp(t.y, t.w, fy1);
            s_QuadPositions[0] = new Vector3(x0, y0);
            s_QuadPositions[1] = new Vector3(x0, y1);
            s_QuadPositions[2] = new Vector3(x1, y1);
            s_QuadPositions[3] = new Vector3(x1, y0);
            s_QuadUVs[0] = new Vector3(u0, v0);
            s_QuadUVs[1] = new Vector3(u0, v1);
            s_QuadUVs[2] = new Vector3(u1, v1);
            s_QuadUVs[3] = new Vector3(u1, v0);
        }

        // Cuts the quad to the part swept by fill × 90° around the corner; false when nothing is
        // left to draw. The quad keeps its four corners, moved onto its edges.
        private static bool CutQuadRadially(Vector3[] xy, Vector3[] uv, float fill, bool invert, int corner)
        {
            if (fill < 0.001f)
                return false;
            if ((corner & 1) == 1)
                invert = !invert;
            if (!invert && fill > 0.999f)
                return true;
            float angle = Mathf.Clamp01(fill);
            if (invert)
                angle = 1f - angle;
            angle *= kQuarterTurn;
            float cos = Mathf.Cos(angle);
            float sin = Mathf.Sin(angle);
            CutCornerRadially(xy, cos, sin, invert, corner);
            CutCornerRadially(uv, cos, sin, invert, corner);
            return true;
        }

        private static void CutCornerRadially(Vector3[] xy, float cos, float sin, bool invert, int corner)
        {
            int i0 = corner;
            int i1 = (corner + 1) % 4;
            int i2 = (corner + 2) % 4;
            int i3 = (corner + 3) % 4;
            if ((corner & 1) == 1)
            {
                if (sin > cos)
                {
                    cos /= sin;
                    sin = 1f;
                    if (invert)
                    {
                        xy[i1].x = Mathf.Lerp(xy[i0].x, xy[i2].x, cos);
                        xy[i2].x = xy[i1].x;
                    }
                }
                else if (cos > sin)
                {
                    sin /= cos;
                    cos = 1f;
                    if (!invert)
                    {
                        xy[i2].y = Mathf.Lerp(xy[i0].y, xy[i2].y, sin);
                        xy[i3].y = xy[i2].y;
                    }
                }
                else
                {
                    cos = 1f;
                    sin = 1f;
                }
                if (!invert)
                    xy[i3].x = Mathf.Lerp(xy[i0].x, xy[i2].x, cos);
                else
                    xy[i1].y = Mathf.Lerp(xy[i0].y, xy[i2].y, sin);
            }
            else
            {
                if (cos > sin)
                {
                    sin /= cos;
                    cos = 1f;
                    if (!invert)
                    {
                        xy[i1].y = Mathf.Lerp(xy[i0].y, xy[i2].y, sin);
                        xy[i2].y = xy[i1].y;
                    }
                }
                else if (sin > cos)
                {
                    cos /= sin;
                    sin = 1f;
                    if (invert)
                    {
                        xy[i2].x = Mathf.Lerp(xy[i0].x, xy[i2].x, cos);
                        xy[i3].x = xy[i2].x;
                    }
                }
                else
                {
                    cos = 1f;
                    sin = 1f;
                }
                if (invert)
                    xy[i3].y = Mathf.Lerp(xy[i0].y, xy[i2].y, sin);
                else
                    xy[i1].x = Mathf.Lerp(xy[i0].x, xy[i2].x, cos);
            }
        }
    }
}
