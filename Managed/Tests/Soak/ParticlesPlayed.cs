using System.Collections;
using OrlenEngine;

namespace Soak
{
    // A copy of the AR scene's sparkles, made once in view of the camera, played for a few frames
    // and stopped, its particles left to die out while the next repetitions play it again.
    public class ParticlesPlayed : SoakBehaviour
    {
        public const int PlayedFrames = 5;

        ParticleSystem m_System;

        void Start()
        {
            ParticleSystem sparkles = SoakScene.Find<ParticleSystem>(this, "Sparkles");
            if (sparkles == null)
                return;
            GameObject copy = (GameObject)Instantiate(sparkles.gameObject);
            copy.transform.SetParent(transform, false);
            m_System = copy.GetComponent<ParticleSystem>();
            m_System.Stop();
        }

        protected override IEnumerator Repetition(int index)
        {
            if (m_System == null)
                yield break;
            m_System.Play();
            for (int frame = 0; frame < PlayedFrames; ++frame)
                yield return null;
            m_System.Stop();
            yield return null;
        }
    }
}
