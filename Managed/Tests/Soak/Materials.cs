using System.Collections;
using OrlenEngine;

namespace Soak
{
    // A material made from a shader, its colour set, drawn on the view for a frame and destroyed.
    public class Materials : SoakBehaviour
    {
        SoakView m_View;
        Shader m_Shader;

        void Start()
        {
            m_View = new SoakView("Soak View");
            m_Shader = Shader.Find("Standard");
        }

        protected override IEnumerator Repetition(int index)
        {
            Material material = new Material(m_Shader);
            material.SetColor("_Color", SoakView.Tint(index));
            m_View.renderer.sharedMaterial = material;
            yield return null;
            m_View.renderer.sharedMaterial = m_View.material;
            Destroy(material);
            yield return null;
        }
    }
}
