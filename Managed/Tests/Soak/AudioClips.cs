using System.Collections;
using OrlenEngine;

namespace Soak
{
    // An audio source of the soak's own playing the AR scene's clips: the music played, switched to
    // the narration while it plays (which stops it), the narration played and stopped; the next
    // repetition starts from the other clip.
    public class AudioClips : SoakBehaviour
    {
        public const int PlayedFrames = 2;

        AudioSource m_Source;
        AudioClip[] m_Clips;

        void Start()
        {
            AudioSource music = SoakScene.Find<AudioSource>(this, "Music");
            TargetAudioController controller = SoakScene.Find<TargetAudioController>(this, "Content");
            if (music == null || controller == null)
                return;
            m_Clips = new AudioClip[] { music.clip, controller.narrationClips[0] };
            m_Source = gameObject.AddComponent<AudioSource>();
        }

        protected override IEnumerator Repetition(int index)
        {
            if (m_Source == null)
                yield break;
            for (int played = 0; played < m_Clips.Length; ++played)
            {
                m_Source.clip = m_Clips[(index + played) % m_Clips.Length];
                m_Source.Play();
                for (int frame = 0; frame < PlayedFrames; ++frame)
                    yield return null;
            }
            m_Source.Stop();
            yield return null;
        }
    }
}
