namespace OrlenEngine
{
    // Draws the mesh of its game object's MeshFilter with the renderer's materials.
    public sealed class MeshRenderer : Renderer
    {
    }
}
