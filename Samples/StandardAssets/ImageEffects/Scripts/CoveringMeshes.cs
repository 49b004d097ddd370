using OrlenEngine;

// Meshes with one primitive per pixel of a grid, for effects that draw a sprite per pixel. A
// primitive's vertices all sit at its pixel's position; their first texture coordinates span the
// primitive, the second hold the pixel's place in the grid.
class CoveringMeshCache
{
    readonly int limit;
    readonly Vector2[] corners;
    readonly int[] cornerIndices;
    public Mesh[] meshes;
    public int primitiveCount;

    public CoveringMeshCache(int limit, Vector2[] corners, int[] cornerIndices)
    {
        this.limit = limit;
        this.corners = corners;
        this.cornerIndices = cornerIndices;
    }

    public bool HasMeshes()
    {
        if (meshes == null)
            return false;
        foreach (Mesh mesh in meshes)
            if (mesh == null)
                return false;
        return true;
    }

    public void Release()
    {
        if (meshes == null)
            return;
        for (int i = 0; i < meshes.Length; ++i)
        {
            if (meshes[i] != null)
            {
                Object.DestroyImmediate(meshes[i]);
                meshes[i] = null;
            }
        }
        meshes = null;
    }

    // The cache is keyed by the pixel count alone; meshes of another size are dropped, not destroyed.
    public Mesh[] Covering(int totalWidth, int totalHeight)
    {
        int total = totalWidth * totalHeight;
        if (HasMeshes() && primitiveCount == total)
            return meshes;
        primitiveCount = total;
        meshes = new Mesh[Mathf.CeilToInt((float)total / (float)limit)];
        for (int i = 0; i * limit < total; ++i)
            meshes[i] = Build(Mathf.Clamp(total - i * limit, 0, limit), i * limit, totalWidth, totalHeight);
        return meshes;
    }

    public Mesh Build(int count, int firstIndex, int totalWidth, int totalHeight)
    {
        int perPrimitive = corners.Length;
        Mesh mesh = new Mesh();
        mesh.hideFlags = HideFlags.DontSave;
        Vector3[] vertices = new Vector3[count * perPrimitive];
        Vector2[] uv0 = new Vector2[count * perPrimitive];
        Vector2[] uv1 = new Vector2[count * perPrimitive];
        int[] indices = new int[count * cornerIndices.Length];
        for (int k = 0; k < count; ++k)
        {
            int n = firstIndex + k;
            float u = (float)(n % totalWidth) / (float)totalWidth;
            float v = (float)(n / totalWidth) / (float)totalHeight;
            Vector3 position = new Vector3(2.0f * u - 1.0f, 2.0f * v - 1.0f, 1.0f);
            int first = k * perPrimitive;
            for (int c = 0; c < perPrimitive; ++c)
            {
                vertices[first + c] = position;
                uv0[first + c] = corners[c];
                uv1[first + c] = new Vector2(u, v);
            }
            for (int c = 0; c < cornerIndices.Length; ++c)
                indices[k * cornerIndices.Length + c] = first + cornerIndices[c];
        }
        mesh.vertices = vertices;
        mesh.triangles = indices;
        mesh.uv = uv0;
        mesh.uv2 = uv1;
        return mesh;
    }
}

public class QuadMeshHelper
{
    static readonly CoveringMeshCache cache = new CoveringMeshCache(
        10833, new Vector2[] {new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1)}, new int[] {0, 1, 2, 1, 2, 3});

    public static Mesh[] cachedMeshes { get { return cache.meshes; } }
    public static int cachedPrimitiveCount { get { return cache.primitiveCount; } }

    public static bool HasCachedMeshes() { return cache.HasMeshes(); }
    public static void ReleaseMeshes() { cache.Release(); }
    public static Mesh[] GetCoveringMeshes(int totalWidth, int totalHeight) { return cache.Covering(totalWidth, totalHeight); }
    public static Mesh BuildMesh(int count, int firstIndex, int totalWidth, int totalHeight)
    {
        return cache.Build(count, firstIndex, totalWidth, totalHeight);
    }
}

public class TriangleMeshHelper
{
    static readonly CoveringMeshCache cache = new CoveringMeshCache(
        21666, new Vector2[] {new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1)}, new int[] {0, 1, 2});

    public static Mesh[] cachedMeshes { get { return cache.meshes; } }
    public static int cachedPrimitiveCount { get { return cache.primitiveCount; } }

    public static bool HasCachedMeshes() { return cache.HasMeshes(); }
    public static void ReleaseMeshes() { cache.Release(); }
    public static Mesh[] GetCoveringMeshes(int totalWidth, int totalHeight) { return cache.Covering(totalWidth, totalHeight); }
    public static Mesh BuildMesh(int count, int firstIndex, int totalWidth, int totalHeight)
    {
        return cache.Build(count, firstIndex, totalWidth, totalHeight);
    }
}
