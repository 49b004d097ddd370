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
            GameObject heading = GameObject.Find("Heading");
            m_Text = heading != null ? heading.GetComponent<Text>() : null;
            if (m_Text == null)
                Debug.LogError("TextCounter: the scene has no Heading");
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
