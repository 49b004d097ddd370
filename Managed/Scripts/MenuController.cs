using System;
using System.Collections;
using OrlenEngine;
using OrlenEngine.UI;

// What the back button does in a scene.
public enum BackButtonMode
{
    LoadFirstScene = 0,
    LoadBackScene = 1,
    Quit = 2,
}

// The menu behaviour of a scene: the splash fade at its start, loading a scene behind the fading
// panel with a spinning indicator, the web page, the click sound, quitting, and the back button.
// The public operations are bound to UI buttons in the scene data.
public class MenuController : MonoBehaviour
{
    // The UI library's standalone input module's default cancel button.
    public const string BackButton = "Cancel";
    public const float SpinnerDegreesPerFrame = 30.0f;

    public BackButtonMode backButtonMode;
    public int backSceneIndex;
    public Graphic fadePanel;
    public Transform loadingSpinner;
    public AudioClip clickSound;
    AudioSource audioSource;

    void Start()
    {
        if (fadePanel != null)
            StartCoroutine(FadeOut());
        audioSource = GetComponent<AudioSource>();
    }

    public void LoadScene(int sceneIndex)
    {
        if (fadePanel != null)
            StartCoroutine(LoadLevel(sceneIndex));
        else
            Application.LoadLevel(sceneIndex);
    }

    public void OpenURL(string url)
    {
        Application.OpenURL(url);
    }

    public void PlayClick()
    {
        audioSource.clip = clickSound;
        audioSource.Play();
    }

    public void Quit()
    {
        Application.Quit();
    }

    void Update()
    {
        if (!Input.GetButtonDown(BackButton))
            return;
        switch ((int)backButtonMode)
        {
        case 0: StartCoroutine(LoadLevel(0)); break;
        case 1: StartCoroutine(LoadLevel(backSceneIndex)); break;
        case 2: Application.Quit(); break;
        default: break;
        }
    }

    public FadeOutRoutine FadeOut() { return new FadeOutRoutine(this); }

    public LoadLevelRoutine LoadLevel(int sceneIndex) { return new LoadLevelRoutine(this, sceneIndex); }

    // The panel fades from its colour's alpha to 0 at one unit a second of game time, then hides.
    // States: 0 not started, 1 fading, -1 finished.
    public sealed class FadeOutRoutine : IEnumerator, IDisposable
    {
        readonly MenuController m_Controller;
        int m_State;

        public FadeOutRoutine(MenuController controller) { m_Controller = controller; }

        public object Current { get { return null; } }

        public bool MoveNext()
        {
            switch (m_State)
            {
            case 0:
                m_Controller.fadePanel.gameObject.SetActive(true);
                m_Controller.loadingSpinner.gameObject.SetActive(false);
                m_State = 1;
                goto case 1;
            case 1:
                Color color = m_Controller.fadePanel.color;
                if (color.a > 0)
                {
                    m_Controller.fadePanel.color = new Color(color.r, color.g, color.b, color.a - Time.deltaTime);
                    return true;
                }
                m_Controller.fadePanel.gameObject.SetActive(false);
                break;
            }
            m_State = -1;
            return false;
        }

        public void Reset() { throw new NotSupportedException(); }

        public void Dispose() { m_State = -1; }
    }

    // The panel fades in, then the scene loads asynchronously while the spinner turns 30 degrees a
    // frame. States: 0 not started, 1 fading in, 2 loading, -1 finished.
    public sealed class LoadLevelRoutine : IEnumerator, IDisposable
    {
        readonly MenuController m_Controller;
        readonly int m_SceneIndex;
        readonly int m_RequestedIndex;
        AsyncOperation m_Operation;
        int m_State;

        public LoadLevelRoutine(MenuController controller, int sceneIndex)
        {
            m_Controller = controller;
            m_SceneIndex = sceneIndex;
            m_RequestedIndex = sceneIndex;
        }

        public int SceneIndex { get { return m_RequestedIndex; } }
        public object Current { get { return null; } }

        public bool MoveNext()
        {
            switch (m_State)
            {
            case 0:
                m_Controller.fadePanel.gameObject.SetActive(true);
                m_State = 1;
                goto case 1;
            case 1:
                Color color = m_Controller.fadePanel.color;
                if (color.a < 1)
                {
                    m_Controller.fadePanel.color = new Color(color.r, color.g, color.b, color.a + Time.deltaTime);
                    return true;
                }
                m_Controller.loadingSpinner.gameObject.SetActive(true);
                m_Operation = Application.LoadLevelAsync(m_SceneIndex);
                m_State = 2;
                goto case 2;
            case 2:
                if (!m_Operation.isDone)
                {
                    m_Controller.loadingSpinner.Rotate(Vector3.back * SpinnerDegreesPerFrame);
                    return true;
                }
                break;
            }
            m_State = -1;
            return false;
        }

        public void Reset() { throw new NotSupportedException(); }

        public void Dispose() { m_State = -1; }
    }
}
