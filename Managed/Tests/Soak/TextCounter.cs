using System.Collections;
using OrlenEngine;
using OrlenEngine.UI;

namespace Soak
{
    // The menu's heading counting: each repetition one frame, the text set to the repetition's
    // number.
    public class TextCounter : SoakBehaviour
    {
        Text m_Text;

        void Start()
        {
            m_Text = SoakScene.Find<Text>(this, "Heading");
        }

        protected override IEnumerator Repetition(int index)
        {
            if (m_Text == null)
                yield break;
            m_Text.text = index.ToString();
            yield return null;
        }
    }
}
