using System.Collections;
using OrlenEngine;

namespace Soak
{
    // Temporary render textures asked of the pool, drawn into, shown on the view for a frame and
    // handed back; their sizes come round in turn, so the pool both reuses and drops its textures.
    public class TemporaryRenderTextures : SoakBehaviour
    {
        public static readonly int[] Sizes = {64, 128, 256, 96};

        SoakView m_View;

        void Start() { m_View = new SoakView("Soak View"); }

        protected override IEnumerator Repetition(int index)
        {
            int size = Sizes[index % Sizes.Length];
            RenderTexture target = RenderTexture.GetTemporary(size, size, 16);
            RenderTexture half = RenderTexture.GetTemporary(size / 2, size / 2);
            Graphics.Blit(Texture2D.whiteTexture, half);
            Graphics.Blit(half, target);
            RenderTexture.ReleaseTemporary(half);
            m_View.material.mainTexture = target;
            yield return null;
            m_View.material.mainTexture = null;
            RenderTexture.ReleaseTemporary(target);
            yield return null;
        }
    }
}
