using OrlenEngine;

namespace OrlenBenchmarks
{
    // Two hundred labels in four columns, each its own text, drawn by one behaviour's OnGUI.
    public class IMGUILabels : MonoBehaviour
    {
        public const int kLabels = 200;
        public static int passes;
        public static GUISkin skin;
        static string[] s_Texts;
        GUIStyle m_Style;

        void OnGUI()
        {
            GUI.skin = skin;
            if (m_Style == null)
            {
                m_Style = new GUIStyle();
                m_Style.normal.textColor = new Color(1, 1, 1, 1);
                s_Texts = new string[kLabels];
                for (int i = 0; i < kLabels; i++)
                    s_Texts[i] = "Label number " + i;
            }
            for (int i = 0; i < kLabels; i++)
                GUI.Label(new Rect(10 + (i % 4) * 300, 10 + (i / 4) * 14, 290, 14), s_Texts[i], m_Style);
            passes++;
        }
    }

    public static class IMGUILoops
    {
        public static int SetUp(Font font)
        {
            IMGUILabels.skin = ScriptableObject.CreateInstance<GUISkin>();
            IMGUILabels.skin.font = font;
            new GameObject("Labels").AddComponent<IMGUILabels>();
            return IMGUILabels.kLabels;
        }

        public static int Passes() { return IMGUILabels.passes; }
    }
}
