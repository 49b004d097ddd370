using System.Collections;
using OrlenEngine;

namespace Soak
{
    // A render texture made, drawn into (a blit of the white texture, which makes its surfaces),
    // shown on the view for a frame and destroyed.
    public class RenderTextures : SoakBehaviour
    {
        public const int Size = 256;

        SoakView m_View;

        void Start() { m_View = new SoakView("Soak View"); }

        protected override IEnumerator Repetition(int index)
        {
            RenderTexture target = new RenderTexture(Size, Size, 16);
            Graphics.Blit(Texture2D.whiteTexture, target);
            m_View.material.mainTexture = target;
            yield return null;
            m_View.material.mainTexture = null;
            Destroy(target);
            yield return null;
        }
    }
}
