using System;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // A 2D rectangle; shares the native Rectf layout: x, y (the minimum corner), width, height.
    [StructLayout(LayoutKind.Sequential)]
    public struct Rect
    {
        private float m_XMin;
        private float m_YMin;
        private float m_Width;
        private float m_Height;

        public Rect(float x, float y, float width, float height)
        {
            m_XMin = x;
            m_YMin = y;
            m_Width = width;
            m_Height = height;
        }

        public Rect(Rect source)
        {
            m_XMin = source.m_XMin;
            m_YMin = source.m_YMin;
            m_Width = source.m_Width;
            m_Height = source.m_Height;
        }

        public float x { get { return m_XMin; } set { m_XMin = value; } }
        public float y { get { return m_YMin; } set { m_YMin = value; } }
        public float width { get { return m_Width; } set { m_Width = value; } }
        public float height { get { return m_Height; } set { m_Height = value; } }
        public float xMin { get { return m_XMin; } }
        public float yMin { get { return m_YMin; } }
        public float xMax { get { return m_XMin + m_Width; } }
        public float yMax { get { return m_YMin + m_Height; } }
        public Vector2 position { get { return new Vector2(m_XMin, m_YMin); } }
        public Vector2 min { get { return new Vector2(m_XMin, m_YMin); } }
        public Vector2 center { get { return new Vector2(x + m_Width * 0.5f, y + m_Height * 0.5f); } }
        public Vector2 max { get { return new Vector2(xMax, yMax); } }
        public Vector2 size { get { return new Vector2(m_Width, m_Height); } }

        // The minimum edges are inside, the maximum edges outside.
        public bool Contains(Vector2 point)
        {
            return point.x >= xMin && point.x < xMax && point.y >= yMin && point.y < yMax;
        }

        // Rectangles that only touch do not overlap.
        public bool Overlaps(Rect other)
        {
            return other.xMax > xMin && other.xMin < xMax && other.yMax > yMin && other.yMin < yMax;
        }

        public override int GetHashCode()
        {
            return MathfInternal.Bits(x) ^ (MathfInternal.Bits(width) << 2) ^ (MathfInternal.Bits(y) >> 2) ^ (MathfInternal.Bits(height) >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Rect))
                return false;
            Rect r = (Rect)other;
            return x.Equals(r.x) && y.Equals(r.y) && width.Equals(r.width) && height.Equals(r.height);
        }

        // Exact, so a NaN field is never equal.
        public static bool operator ==(Rect lhs, Rect rhs)
        {
            return lhs.x == rhs.x && lhs.y == rhs.y && lhs.width == rhs.width && lhs.height == rhs.height;
        }

        public static bool operator !=(Rect lhs, Rect rhs)
        {
            return lhs.x != rhs.x || lhs.y != rhs.y || lhs.width != rhs.width || lhs.height != rhs.height;
        }

        public override string ToString()
        {
            return StringUtility.Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", x, y, width, height);
        }
    }
}
