using System.Collections;
using OrlenEngine;

namespace Soak
{
    // A mesh made from arrays (a grid of vertices with UVs, normals and triangles), drawn on the view
    // for a frame and destroyed.
    public class Meshes : SoakBehaviour
    {
        public const int Side = 32;

        SoakView m_View;

        void Start() { m_View = new SoakView("Soak View"); }

        protected override IEnumerator Repetition(int index)
        {
            Mesh mesh = SoakView.Grid(Side, 1.0f + 0.01f * (index % 10));
            m_View.filter.sharedMesh = mesh;
            yield return null;
            m_View.filter.sharedMesh = m_View.square;
            Destroy(mesh);
            yield return null;
        }
    }
}
