using System.Collections;
using OrlenEngine;

namespace Soak
{
    // A soak: `count` repetitions of one make-and-release pair, one after another, then
    // SettleFrames frames in which nothing is made, then the quit; the player's memory report is
    // read after it. A row's behaviour derives from this class and gives its pair as Repetition:
    // each `yield return null` is a frame, and whatever a repetition made is released by its end.
    // The driver is this behaviour's Update, not a coroutine, so a row may start and stop coroutines
    // of its own as it likes.
    public abstract class SoakBehaviour : MonoBehaviour
    {
        // Frames after the last repetition: destroyed objects are gone, sounds and particles done.
        public const int SettleFrames = 30;

        // Set by the writer.
        public int count;

        int m_Started;
        int m_Settled;
        IEnumerator m_Current;

        protected abstract IEnumerator Repetition(int index);

        void Update()
        {
            if (m_Current != null && m_Current.MoveNext())
                return;
            m_Current = null;
            if (m_Started < count)
            {
                m_Current = Repetition(m_Started++);
                if (!m_Current.MoveNext())
                    m_Current = null;
                return;
            }
            if (m_Settled++ < SettleFrames)
                return;
            Debug.Log("Soak " + GetType().Name + ": " + count + " repetitions done");
            Application.Quit();
            enabled = false;
        }
    }
}
