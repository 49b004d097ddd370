using System.Collections.Generic;

namespace OrlenEngine.UI
{
    // A component that changes the geometry of the graphic on its object after it was generated.
    public interface IMeshModifier
    {
        // Kept for the mesh path of older elements.
        void ModifyMesh(Mesh mesh);
        void ModifyMesh(VertexHelper verts);
    }

    // Retired: vertex-list effects; nothing calls it.
    public interface IVertexModifier
    {
        void ModifyVertices(List<UIVertex> verts);
    }
}
