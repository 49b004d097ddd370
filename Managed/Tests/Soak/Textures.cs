using System.Collections;
using OrlenEngine;

namespace Soak
{
    // A texture made from pixels (with its mip chain), uploaded, shown on the view for a frame and
    // destroyed.
    public class Textures : SoakBehaviour
    {
        public const int Size = 128;

        SoakView m_View;

        void Start() { m_View = new SoakView("Soak View"); }

        protected override IEnumerator Repetition(int index)
        {
            Texture2D texture = new Texture2D(Size, Size, TextureFormat.RGBA32, true);
            Color[] pixels = new Color[Size * Size];
            Color tint = SoakView.Tint(index);
            for (int i = 0; i < pixels.Length; ++i)
                pixels[i] = ((i / Size + i) / 16) % 2 == 0 ? tint : Color.white;
            texture.SetPixels(pixels);
            texture.Apply();
            m_View.material.mainTexture = texture;
            yield return null;
            m_View.material.mainTexture = null;
            Destroy(texture);
            yield return null;
        }
    }
}
