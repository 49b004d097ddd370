using System;

namespace OrlenEngine.UI
{
    // Which channels of a colour tween move.
    public enum ColorTweenChannels
    {
        All = 0,
        ColorOnly = 1,
        AlphaOnly = 2,
    }

    [Serializable]
    public class ColorTweenEvent : OrlenEvent<Color>
    {
    }

    [Serializable]
    public class FloatTweenEvent : OrlenEvent<float>
    {
    }

    // What a tween driver runs: a value moved from its start to its target by the fraction of the
    // duration gone, on real or scaled time.
    public interface ITweenSpec
    {
        void ApplyProgress(float fraction);
        bool UsesUnscaledTime();
        float Duration();
        bool HasTarget();
    }

    // A colour moving from one value to another, telling its listeners each frame.
    public struct ColorTweenSpec : ITweenSpec
    {
        private ColorTweenEvent m_Target;
        private Color m_StartColor;
        private Color m_TargetColor;
        private ColorTweenChannels m_TweenMode;
        private float m_Duration;
        private bool m_IgnoreTimeScale;

        public Color startColor { get { return m_StartColor; } set { m_StartColor = value; } }
        public Color targetColor { get { return m_TargetColor; } set { m_TargetColor = value; } }
        public ColorTweenChannels tweenMode { get { return m_TweenMode; } set { m_TweenMode = value; } }
        public float duration { get { return m_Duration; } set { m_Duration = value; } }
        public bool ignoreTimeScale { get { return m_IgnoreTimeScale; } set { m_IgnoreTimeScale = value; } }

        public void ApplyProgress(float fraction)
        {
            if (!HasTarget())
                return;
            Color value = Color.Lerp(m_StartColor, m_TargetColor, fraction);
            if (m_TweenMode == ColorTweenChannels.ColorOnly)
                value.a = m_StartColor.a;
            else if (m_TweenMode == ColorTweenChannels.AlphaOnly)
            {
                value.r = m_StartColor.r;
                value.g = m_StartColor.g;
                value.b = m_StartColor.b;
            }
            m_Target.Invoke(value);
        }

        public void AddChangeListener(OrlenAction<Color> callback)
        {
            if (m_Target == null)
                m_Target = new ColorTweenEvent();
            m_Target.AddListener(callback);
        }

        public bool UsesUnscaledTime() { return m_IgnoreTimeScale; }
        public float Duration() { return m_Duration; }
        public bool HasTarget() { return m_Target != null; }
    }

    // A float moving from one value to another, telling its listeners each frame.
    public struct FloatTweenSpec : ITweenSpec
    {
        private FloatTweenEvent m_Target;
        private float m_StartValue;
        private float m_TargetValue;
        private float m_Duration;
        private bool m_IgnoreTimeScale;

        public float startValue { get { return m_StartValue; } set { m_StartValue = value; } }
        public float targetValue { get { return m_TargetValue; } set { m_TargetValue = value; } }
        public float duration { get { return m_Duration; } set { m_Duration = value; } }
        public bool ignoreTimeScale { get { return m_IgnoreTimeScale; } set { m_IgnoreTimeScale = value; } }

        public void ApplyProgress(float fraction)
        {
            if (!HasTarget())
                return;
            m_Target.Invoke(Mathf.Lerp(m_StartValue, m_TargetValue, fraction));
        }

        public void AddChangeListener(OrlenAction<float> callback)
        {
            if (m_Target == null)
                m_Target = new FloatTweenEvent();
            m_Target.AddListener(callback);
        }

        public bool UsesUnscaledTime() { return m_IgnoreTimeScale; }
        public float Duration() { return m_Duration; }
        public bool HasTarget() { return m_Target != null; }
    }
}
