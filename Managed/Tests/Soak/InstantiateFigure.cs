using System.Collections;
using OrlenEngine;

namespace Soak
{
    // A copy of the AR scene's content (the figure with its Animator, the sparkles, the music and
    // narration sources with their controller), its sound and particles started, played for a few
    // frames, then destroyed.
    public class InstantiateFigure : SoakBehaviour
    {
        public const int PlayedFrames = 3;

        GameObject m_Content;

        void Start()
        {
            m_Content = GameObject.Find("Content");
            if (m_Content == null)
                Debug.LogError("InstantiateFigure: the scene has no Content");
        }

        protected override IEnumerator Repetition(int index)
        {
            if (m_Content == null)
                yield break;
            GameObject copy = (GameObject)Instantiate(m_Content);
            TargetAudioController audio = copy.GetComponent<TargetAudioController>();
            if (audio != null)
            {
                audio.Select(0);
                audio.Play();
            }
            for (int frame = 0; frame < PlayedFrames; ++frame)
                yield return null;
            Destroy(copy);
            yield return null;
        }
    }
}
