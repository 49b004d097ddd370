using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    // Geometry crosses to the engine as whole arrays, or as a list's own storage without a copy;
    // every check (lengths, submesh range, readability) is the engine's.
    public sealed class Mesh : Object
    {
        // Every mesh a script makes owns a new native mesh.
        public Mesh() { Internal_Create(this); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Internal_Create(Mesh mono);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void Clear(bool keepVertexLayout);
        public void Clear() { Clear(true); }

        public extern Vector3[] vertices
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }
        public void SetVertices(List<Vector3> inVertices) { SetVerticesInternal(inVertices); }
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void SetVerticesInternal(object vertices);

        public extern Vector3[] normals
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }
        public void SetNormals(List<Vector3> inNormals) { SetNormalsInternal(inNormals); }
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void SetNormalsInternal(object normals);

        public extern Vector4[] tangents
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }
        public void SetTangents(List<Vector4> inTangents) { SetTangentsInternal(inTangents); }
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void SetTangentsInternal(object tangents);

        public extern Vector2[] uv
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }
        public extern Vector2[] uv2
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }
        public void SetUVs(int channel, List<Vector2> uvs) { SetUVInternal(uvs, channel, 2); }
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void SetUVInternal(object uvs, int channel, int dim);

        public Bounds bounds
        {
            get
            {
                Bounds value;
                INTERNAL_get_bounds(out value);
                return value;
            }
        }
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_bounds(out Bounds value);

        public extern Color32[] colors32
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }
        public void SetColors32(List<Color32> inColors) { SetColors32Internal(inColors); }
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void SetColors32Internal(object colors);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void RecalculateBounds();
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void RecalculateNormals();

        public extern int[] triangles
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }
        public void SetTriangles(List<int> inTriangles, int submesh) { SetTrianglesInternal(inTriangles, submesh); }
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void SetTrianglesInternal(object triangles, int submesh);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern int[] GetIndices(int submesh);
    }
}
