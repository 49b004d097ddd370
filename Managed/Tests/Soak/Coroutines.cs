using System.Collections;
using OrlenEngine;

namespace Soak
{
    // Coroutines started and stopped every way there is: by their handle, by their enumerator, all
    // at once while one waits on a WaitForSeconds, and one that ends by itself.
    public class Coroutines : SoakBehaviour
    {
        int m_Ticks;

        IEnumerator Ticking()
        {
            while (true)
            {
                ++m_Ticks;
                yield return null;
            }
        }

        IEnumerator Waiting()
        {
            yield return new WaitForSeconds(60.0f);
            ++m_Ticks;
        }

        IEnumerator Finishing()
        {
            yield return null;
            ++m_Ticks;
        }

        protected override IEnumerator Repetition(int index)
        {
            Coroutine byHandle = StartCoroutine(Ticking());
            IEnumerator byEnumerator = Ticking();
            StartCoroutine(byEnumerator);
            StartCoroutine(Waiting());
            StartCoroutine(Finishing());
            yield return null;
            StopCoroutine(byHandle);
            StopCoroutine(byEnumerator);
            yield return null;
            StopAllCoroutines();
            yield return null;
        }
    }
}
