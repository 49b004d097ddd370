using System;
using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // The builder UI elements write their geometry into: six parallel vertex streams and one
    // triangle list, all borrowed from the list pools until ReleaseStreams, then written into a
    // mesh in one go.
    public class VertexHelper : IDisposable
    {
        // A mesh with 16-bit indices holds fewer vertices than this.
        public const int kMaxVertexCount = 65000;

        private List<Vector3> m_Positions = ScratchListPool<Vector3>.Get();
        private List<Color32> m_Colors = ScratchListPool<Color32>.Get();
        private List<Vector2> m_Uv0S = ScratchListPool<Vector2>.Get();
        private List<Vector2> m_Uv1S = ScratchListPool<Vector2>.Get();
        private List<Vector3> m_Normals = ScratchListPool<Vector3>.Get();
        private List<Vector4> m_Tangents = ScratchListPool<Vector4>.Get();
        private List<int> m_Indices = ScratchListPool<int>.Get();

        private static readonly Vector3 s_DefaultNormal = Vector3.back;
        private static readonly Vector4 s_DefaultTangent = new Vector4(1.0f, 0.0f, 0.0f, -1.0f);

        public VertexHelper() { }

        public VertexHelper(Mesh m)
        {
            m_Positions.AddRange(m.vertices);
            m_Colors.AddRange(m.colors32);
            m_Uv0S.AddRange(m.uv);
            m_Uv1S.AddRange(m.uv2);
            m_Normals.AddRange(m.normals);
            m_Tangents.AddRange(m.tangents);
            m_Indices.AddRange(m.GetIndices(0));
        }

        public void Clear()
        {
            m_Positions.Clear();
            m_Colors.Clear();
            m_Uv0S.Clear();
            m_Uv1S.Clear();
            m_Normals.Clear();
            m_Tangents.Clear();
            m_Indices.Clear();
        }

        public int currentVertCount { get { return GetVertexCount(); } }
        public int currentIndexCount { get { return GetIndexCount(); } }

        public int GetVertexCount() { return m_Positions.Count; }

        public int GetIndexCount() { return m_Indices.Count; }

        public void ReadVertex(ref UIVertex vertex, int i)
        {
            vertex.position = m_Positions[i];
            vertex.color = m_Colors[i];
            vertex.uv0 = m_Uv0S[i];
            vertex.uv1 = m_Uv1S[i];
            vertex.normal = m_Normals[i];
            vertex.tangent = m_Tangents[i];
        }

        public void WriteVertex(UIVertex vertex, int i)
        {
            m_Positions[i] = vertex.position;
            m_Colors[i] = vertex.color;
            m_Uv0S[i] = vertex.uv0;
            m_Uv1S[i] = vertex.uv1;
            m_Normals[i] = vertex.normal;
            m_Tangents[i] = vertex.tangent;
        }

        // Fails at kMaxVertexCount vertices or more, leaving the mesh empty.
        public void WriteToMesh(Mesh mesh)
        {
            mesh.Clear();
            if (m_Positions.Count >= kMaxVertexCount)
                throw new ArgumentException("Mesh can not have more than 65000 vertices");
            mesh.SetVertices(m_Positions);
            mesh.SetColors32(m_Colors);
            mesh.SetUVs(0, m_Uv0S);
            mesh.SetUVs(1, m_Uv1S);
            mesh.SetNormals(m_Normals);
            mesh.SetTangents(m_Tangents);
            mesh.SetTriangles(m_Indices, 0);
            mesh.RecalculateBounds();
        }

        public void AddVertex(Vector3 position, Color32 color, Vector2 uv0, Vector2 uv1, Vector3 normal, Vector4 tangent)
        {
            m_Positions.Add(position);
            m_Colors.Add(color);
            m_Uv0S.Add(uv0);
            m_Uv1S.Add(uv1);
            m_Normals.Add(normal);
            m_Tangents.Add(tangent);
        }

        public void AddVertex(Vector3 position, Color32 color, Vector2 uv0)
        {
            AddVertex(position, color, uv0, Vector2.zero, s_DefaultNormal, s_DefaultTangent);
        }

        public void AddVertex(UIVertex v)
        {
            AddVertex(v.position, v.color, v.uv0, v.uv1, v.normal, v.tangent);
        }

        public void AddTriangle(int idx0, int idx1, int idx2)
        {
            m_Indices.Add(idx0);
            m_Indices.Add(idx1);
            m_Indices.Add(idx2);
        }

        // Reads the channels straight from the array's elements: a quad is the hot path of every
        // image and text, and copying each record twice costs more than the adds.
        public void AddQuad(UIVertex[] verts)
        {
            int startIndex = m_Positions.Count;
            for (int i = 0; i < 4; i++)
            {
                m_Positions.Add(verts[i].position);
                m_Colors.Add(verts[i].color);
                m_Uv0S.Add(verts[i].uv0);
                m_Uv1S.Add(verts[i].uv1);
                m_Normals.Add(verts[i].normal);
                m_Tangents.Add(verts[i].tangent);
            }
            m_Indices.Add(startIndex);
            m_Indices.Add(startIndex + 1);
            m_Indices.Add(startIndex + 2);
            m_Indices.Add(startIndex + 2);
            m_Indices.Add(startIndex + 3);
            m_Indices.Add(startIndex);
        }

        // The vertices replace the streams; the indices, when given, are appended.
        public void AddVertexStream(List<UIVertex> verts, List<int> indices)
        {
            if (verts != null)
                CanvasRenderer.AddUIVertexStream(verts, m_Positions, m_Colors, m_Uv0S, m_Uv1S, m_Normals, m_Tangents);
            if (indices != null)
                m_Indices.AddRange(indices);
        }

        // A triangle list: its vertices become the streams and the indices 0 .. n-1.
        public void AddTriangleStream(List<UIVertex> verts)
        {
            if (verts == null)
                return;
            CanvasRenderer.SplitUIVertexStreams(verts, m_Positions, m_Colors, m_Uv0S, m_Uv1S, m_Normals, m_Tangents, m_Indices);
        }

        // One vertex per index, so the corners of each triangle can be changed on their own.
        public void GetTriangleStream(List<UIVertex> stream)
        {
            CanvasRenderer.CreateUIVertexStream(stream, m_Positions, m_Colors, m_Uv0S, m_Uv1S, m_Normals, m_Tangents, m_Indices);
        }

        // The builder must not be used afterwards.
        public void ReleaseStreams()
        {
            ScratchListPool<Vector3>.Release(m_Positions);
            ScratchListPool<Color32>.Release(m_Colors);
            ScratchListPool<Vector2>.Release(m_Uv0S);
            ScratchListPool<Vector2>.Release(m_Uv1S);
            ScratchListPool<Vector3>.Release(m_Normals);
            ScratchListPool<Vector4>.Release(m_Tangents);
            ScratchListPool<int>.Release(m_Indices);
            m_Positions = null;
            m_Colors = null;
            m_Uv0S = null;
            m_Uv1S = null;
            m_Normals = null;
            m_Tangents = null;
            m_Indices = null;
        }

        public void Dispose() { ReleaseStreams(); }
    }
}
