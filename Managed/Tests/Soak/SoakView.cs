using OrlenEngine;

namespace Soak
{
    // A square in front of the main camera on which a row shows what it made (a mesh, a material, a
    // texture) for a frame, so that the made object is drawn as an app's would be. The view's own
    // square and material live as long as the row.
    public sealed class SoakView
    {
        public const float Distance = 3.0f;

        public readonly GameObject gameObject;
        public readonly MeshFilter filter;
        public readonly MeshRenderer renderer;
        public readonly Mesh square;
        public readonly Material material;

        public SoakView(string name)
        {
            gameObject = new GameObject(name, typeof(MeshFilter), typeof(MeshRenderer));
            Camera camera = Camera.main;
            if (camera != null)
            {
                Transform eye = camera.transform;
                gameObject.transform.position = eye.position + eye.forward * Distance;
                gameObject.transform.rotation = eye.rotation;
            }
            filter = gameObject.GetComponent<MeshFilter>();
            renderer = gameObject.GetComponent<MeshRenderer>();
            square = Grid(2, 1.0f);
            material = new Material(Shader.Find("Standard"));
            filter.sharedMesh = square;
            renderer.sharedMaterial = material;
        }

        // A square of side × side vertices, `size` wide, facing the camera, with its UVs.
        public static Mesh Grid(int side, float size)
        {
            Vector3[] vertices = new Vector3[side * side];
            Vector2[] uvs = new Vector2[side * side];
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                {
                    float u = x / (float)(side - 1), v = y / (float)(side - 1);
                    vertices[y * side + x] = new Vector3((u - 0.5f) * size, (v - 0.5f) * size, 0.0f);
                    uvs[y * side + x] = new Vector2(u, v);
                }
            int[] triangles = new int[(side - 1) * (side - 1) * 6];
            int at = 0;
            for (int y = 0; y + 1 < side; ++y)
                for (int x = 0; x + 1 < side; ++x)
                {
                    int corner = y * side + x;
                    triangles[at++] = corner;
                    triangles[at++] = corner + side;
                    triangles[at++] = corner + 1;
                    triangles[at++] = corner + 1;
                    triangles[at++] = corner + side;
                    triangles[at++] = corner + side + 1;
                }
            Mesh mesh = new Mesh();
            mesh.vertices = vertices;
            mesh.uv = uvs;
            mesh.triangles = triangles;
            mesh.RecalculateNormals();
            mesh.RecalculateBounds();
            return mesh;
        }

        // A colour that changes with the repetition, so that each made object holds other values.
        public static Color Tint(int index)
        {
            return new Color((index % 7) / 6.0f, (index % 5) / 4.0f, (index % 3) / 2.0f, 1.0f);
        }
    }
}
