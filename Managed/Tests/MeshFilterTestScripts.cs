// Case tables of the managed MeshFilter, run by the script bindings' tests: each returns its failed
// cases, one a line, so an empty text means every case held.
using OrlenEngine;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.Renderers
{
    public static class MeshFilterCases
    {
        public static string SharedAndOwnMeshes()
        {
            Checks c = new Checks();
            GameObject cube = GameObject.CreatePrimitive(PrimitiveType.Cube);
            MeshFilter filter = cube.GetComponent<MeshFilter>();
            c.True(filter != null, "a primitive's filter");
            c.True(cube.GetComponent<MeshRenderer>() != null, "a primitive's mesh renderer");

            Mesh shared = new Mesh();
            shared.name = "Rock";
            shared.vertices = new[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 1, 0) };
            shared.triangles = new[] { 0, 1, 2 };
            filter.sharedMesh = shared;
            c.True(ReferenceEquals(filter.sharedMesh, shared), "the shared mesh as it was set");

            Mesh own = filter.mesh;
            c.True(own != null && !ReferenceEquals(own, shared), "reading mesh makes a copy");
            c.Same("Rock Instance", own != null ? own.name : "", "the copy's name");
            c.True(ReferenceEquals(filter.mesh, own), "the copy is made once");
            c.True(ReferenceEquals(filter.sharedMesh, own), "and becomes the shared mesh");
            c.Same("Rock", shared.name, "the shared mesh is left alone");

            filter.mesh = shared;
            c.True(ReferenceEquals(filter.sharedMesh, shared), "mesh can be set back");
            filter.sharedMesh = null;
            c.True(filter.sharedMesh == null, "null clears it");

            Object.DestroyImmediate(cube);
            Object.DestroyImmediate(own);
            Object.DestroyImmediate(shared);
            return c.Report();
        }
    }
}
