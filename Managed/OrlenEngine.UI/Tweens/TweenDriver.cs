using System;
using System.Collections;

namespace OrlenEngine.UI
{
    // Runs at most one tween at a time as a coroutine of its host; a new one stops the last.
    public class TweenDriver<T> where T : struct, ITweenSpec
    {
        protected MonoBehaviour m_Host;
        private IEnumerator m_Routine;

        public void Attach(MonoBehaviour host) { m_Host = host; }

        public void Run(T spec)
        {
            if (m_Host == null)
            {
                Debug.LogWarning("A tween was started without a component to run it on.");
                return;
            }
            if (m_Routine != null)
            {
                m_Host.StopCoroutine(m_Routine);
                m_Routine = null;
            }
            if (!m_Host.gameObject.activeInHierarchy)
            {
                spec.ApplyProgress(1.0f);
                return;
            }
            m_Routine = new TweenRoutine<T>(spec);
            m_Host.StartCoroutine(m_Routine);
        }
    }

    // One tween's steps: each frame the elapsed time grows by the frame's delta and the fraction is
    // applied; the end value is applied once more as the routine ends.
    public sealed class TweenRoutine<T> : IEnumerator, IDisposable where T : struct, ITweenSpec
    {
        private readonly T m_Spec;
        private int m_State;
        private float m_Elapsed;
        private float m_Fraction;

        public TweenRoutine(T spec) { m_Spec = spec; }

        public object Current { get { return null; } }

        public bool MoveNext()
        {
            if (m_State == 0)
            {
                if (!m_Spec.HasTarget())
                {
                    m_State = -1;
                    return false;
                }
                m_Elapsed = 0.0f;
                m_State = 1;
            }
            else if (m_State != 1)
            {
                return false;
            }
            if (m_Elapsed < m_Spec.Duration())
            {
                m_Elapsed += m_Spec.UsesUnscaledTime() ? Time.unscaledDeltaTime : Time.deltaTime;
                m_Fraction = Mathf.Clamp01(m_Elapsed / m_Spec.Duration());
                m_Spec.ApplyProgress(m_Fraction);
                return true;
            }
            m_Spec.ApplyProgress(1.0f);
            m_State = -1;
            return false;
        }

        public void Reset() { throw new NotSupportedException(); }

        public void Dispose() { m_State = -1; }
    }
}
