using System.Collections;
using OrlenEngine;
using OrlenEngine.UI;

namespace Soak
{
    // UI elements made under the menu's canvas, shown for a frame and destroyed: a button (an image
    // with a Button) with its label (a Text) below it, and a plain image.
    public class UIElements : SoakBehaviour
    {
        Transform m_Canvas;
        Font m_Font;

        void Start()
        {
            Canvas canvas = SoakScene.Find<Canvas>(this, "Canvas");
            Text heading = SoakScene.Find<Text>(this, "Heading");
            if (canvas == null || heading == null)
                return;
            m_Canvas = canvas.transform;
            m_Font = heading.font;
        }

        static GameObject MakeElement(string name, Transform parent, Vector2 size)
        {
            GameObject element = new GameObject(name, typeof(RectTransform));
            element.transform.SetParent(parent, false);
            ((RectTransform)element.transform).sizeDelta = size;
            return element;
        }

        protected override IEnumerator Repetition(int index)
        {
            if (m_Canvas == null)
                yield break;
            GameObject button = MakeElement("Soak Button", m_Canvas, new Vector2(320.0f, 72.0f));
            Image background = button.AddComponent<Image>();
            button.AddComponent<Button>().targetGraphic = background;
            Text label = MakeElement("Soak Label", button.transform, new Vector2(300.0f, 60.0f)).AddComponent<Text>();
            label.font = m_Font;
            label.fontSize = 32;
            label.color = new Color(0.1f, 0.1f, 0.1f, 1.0f);
            label.text = "Soak " + index;
            GameObject image = MakeElement("Soak Image", m_Canvas, new Vector2(64.0f, 64.0f));
            image.AddComponent<Image>().color = new Color(0.2f, 0.6f, 0.9f, 1.0f);
            yield return null;
            Destroy(button);
            Destroy(image);
            yield return null;
        }
    }
}
