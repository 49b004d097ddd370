using System.Collections;
using OrlenEngine;

namespace Soak
{
    // The menu's click played on its own source, played again while it sounds (which starts it
    // over), then left to end by itself: each sound's channel goes when it ends, not when stopped.
    public class AudioPlayedOut : SoakBehaviour
    {
        // Frames before the click is started over, and after it until it has ended (the click is
        // 0.15 s; a frame is 1/30 s).
        public const int RestartFrames = 2;
        public const int EndFrames = 8;

        AudioSource m_Source;

        void Start()
        {
            MenuController menu = SoakScene.Find<MenuController>(this, "Menu");
            if (menu == null)
                return;
            m_Source = menu.GetComponent<AudioSource>();
            m_Source.clip = menu.clickSound;
        }

        protected override IEnumerator Repetition(int index)
        {
            if (m_Source == null)
                yield break;
            m_Source.Play();
            for (int frame = 0; frame < RestartFrames; ++frame)
                yield return null;
            m_Source.Play();
            for (int frame = 0; frame < EndFrames; ++frame)
                yield return null;
        }
    }
}
