// Script classes the player runs from a bundle: each logs its life through Debug.Log, so the
// player's console shows which steps reached it.
using System;
using System.Collections;
using OrlenEngine;
using Object = OrlenEngine.Object;

namespace OrlenTests
{
    public class PlayerLifeScript : MonoBehaviour
    {
        int m_Updates;

        void Awake() { Debug.Log("PlayerLifeScript.Awake"); }
        void Start() { Debug.Log("PlayerLifeScript.Start"); }
        void Update() { ++m_Updates; Debug.Log("PlayerLifeScript.Update " + m_Updates); }
        void OnApplicationQuit() { Debug.Log("PlayerLifeScript.OnApplicationQuit"); }
        void OnDestroy() { Debug.Log("PlayerLifeScript.OnDestroy"); }
    }

    // Opens the on-screen keyboard at start, types into it and hides it in the second update, and
    // says what the keyboard answers in each update.
    public class PlayerKeyboardScript : MonoBehaviour
    {
        TouchScreenKeyboard m_Keyboard;
        int m_Updates;

        void Start() { m_Keyboard = TouchScreenKeyboard.Open("start", TouchScreenKeyboardType.Default, true, false); }

        void Update()
        {
            if (++m_Updates == 2)
            {
                m_Keyboard.text = "typed";
                m_Keyboard.active = false;
            }
            Debug.Log("PlayerKeyboardScript " + m_Updates + ": " + m_Keyboard.text + " active " + m_Keyboard.active +
                      " done " + m_Keyboard.done + " canceled " + m_Keyboard.wasCanceled);
        }
    }

    // Says in each update which touches the frame has: finger, phase and raw position in points.
    public class PlayerTouchScript : MonoBehaviour
    {
        int m_Updates;

        void Update()
        {
            ++m_Updates;
            string line = "PlayerTouchScript " + m_Updates + ":";
            for (int i = 0; i < Input.touchCount; ++i)
            {
                Touch touch = Input.GetTouch(i);
                line += " " + touch.fingerId + " " + touch.phase + " " + touch.rawPosition.x + "," + touch.rawPosition.y;
            }
            line += " mouse " + Input.GetMouseButton(0);
            Debug.Log(line);
        }
    }

    // Asks the player to quit in its second update.
    public class PlayerQuitScript : MonoBehaviour
    {
        int m_Updates;

        void Update()
        {
            if (++m_Updates == 2)
                Application.Quit();
        }
    }

    // Never returns from its second update, as a script caught in a loop would not.
    public class PlayerHangScript : MonoBehaviour
    {
        int m_Updates;

        void Update()
        {
            if (++m_Updates < 2)
                return;
            Debug.Log("PlayerHangScript hangs");
            while (true)
                System.Threading.Thread.Sleep(10);
        }
    }

    // A texture only a coroutine's local holds survives unloading, and goes once the local lets go.
    public class PlayerUnloadScript : MonoBehaviour
    {
        IEnumerator Start()
        {
            Texture2D held = new Texture2D(4, 4);
            int heldID = held.GetInstanceID();
            yield return Resources.UnloadUnusedAssets();
            Debug.Log("PlayerUnloadScript.kept " + IsLoaded(heldID));
            held = null;
            yield return Resources.UnloadUnusedAssets();
            Debug.Log("PlayerUnloadScript.freed " + !IsLoaded(heldID));
        }

        static bool IsLoaded(int instanceID)
        {
            foreach (Object texture in FindObjectsOfType(typeof(Texture2D)))
            {
                if (texture.GetInstanceID() == instanceID)
                    return true;
            }
            return false;
        }
    }

    // Draws two immediate-mode lines over each camera's picture with the UI's default shader (white
    // vertices, no texture: white lines): one across the screen a quarter of the way up, one down
    // its middle.
    public class PlayerImmediateLinesScript : MonoBehaviour
    {
        Material m_Lines;

        void OnRenderObject()
        {
            if (m_Lines == null)
                m_Lines = new Material(Shader.Find("UI/Default"));
            if (!m_Lines.SetPass(0))
                return;
            GL.PushMatrix();
            GL.LoadOrtho();
            GL.Begin(GL.LINES);
            GL.Vertex3(0.0f, 0.25f, 0.0f);
            GL.Vertex3(1.0f, 0.25f, 0.0f);
            GL.Vertex3(0.5f, 0.0f, 0.0f);
            GL.Vertex3(0.5f, 1.0f, 0.0f);
            GL.End();
            GL.PopMatrix();
        }
    }

    // Copies a texture whose left half is green and right half blue over each camera's picture.
    public class PlayerBlitScript : MonoBehaviour
    {
        Texture2D m_Source;

        void OnRenderObject()
        {
            if (m_Source == null)
            {
                m_Source = new Texture2D(4, 4);
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 4; ++x)
                        m_Source.SetPixel(x, y, x < 2 ? new Color(0, 1, 0, 1) : new Color(0, 0, 1, 1));
                m_Source.Apply();
            }
            Graphics.Blit(m_Source, null);
        }
    }

    // Puts one of the app's image effects on the scene's camera as the player runs: the effect class
    // from the app scripts' assembly, its shader fields from the shaders the bundle maps by name.
    public abstract class PlayerImageEffectScript : MonoBehaviour
    {
        protected abstract string EffectClass { get; }
        protected abstract void Configure(Component effect);

        void Start()
        {
            Camera camera = FindObjectOfType<Camera>();
            Type type = Type.GetType(EffectClass + ", AppScripts");
            if (camera == null || type == null)
            {
                Debug.LogError("No camera or no effect class " + EffectClass);
                return;
            }
            Configure(camera.gameObject.AddComponent(type));
        }

        protected static void Set(Component effect, string field, object value)
        {
            effect.GetType().GetField(field).SetValue(effect, value);
        }
    }

    public class PlayerBlurOptimizedScript : PlayerImageEffectScript
    {
        protected override string EffectClass { get { return "BlurOptimized"; } }
        protected override void Configure(Component effect)
        {
            Set(effect, "separableShader", Shader.Find("Hidden/ImageEffects/BlurOptimized"));
        }
    }

    public class PlayerBloomOptimizedScript : PlayerImageEffectScript
    {
        protected override string EffectClass { get { return "BloomOptimized"; } }
        protected override void Configure(Component effect)
        {
            Set(effect, "glowShader", Shader.Find("Hidden/ImageEffects/BloomOptimized"));
        }
    }

    // Mode 0 of the antialiasing effect; every mode's slot takes the same shader (a missing one is
    // reported each frame).
    public class PlayerEdgeBlendScript : PlayerImageEffectScript
    {
        protected override string EffectClass { get { return "Antialiasing"; } }
        protected override void Configure(Component effect)
        {
            Shader edgeBlend = Shader.Find("Hidden/ImageEffects/EdgeBlend");
            Set(effect, "methodIndex", 0);
            for (int mode = 0; mode < 7; ++mode)
                Set(effect, "shaderForMode" + mode, edgeBlend);
        }
    }

    // The lookup effect with no strip: its identity volume of 16 passes every colour through.
    public class PlayerIdentityLookupScript : PlayerImageEffectScript
    {
        protected override string EffectClass { get { return "ColorCorrectionLookup"; } }
        protected override void Configure(Component effect)
        {
            Set(effect, "lookupShader", Shader.Find("Hidden/ImageEffects/LookupVolume"));
        }
    }

    // The lookup effect with a volume of 4 converted from a strip that inverts every colour.
    public class PlayerInvertingLookupScript : PlayerImageEffectScript
    {
        protected override string EffectClass { get { return "ColorCorrectionLookup"; } }
        protected override void Configure(Component effect)
        {
            Set(effect, "lookupShader", Shader.Find("Hidden/ImageEffects/LookupVolume"));
            const int n = 4;
            Texture2D strip = new Texture2D(n * n, n, TextureFormat.ARGB32, false);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    for (int k = 0; k < n; ++k)
                        strip.SetPixel(k * n + i, n - 1 - j, new Color(1.0f - i / 3.0f, 1.0f - j / 3.0f, 1.0f - k / 3.0f, 1.0f));
            strip.Apply();
            effect.GetType().GetMethod("ConvertLookup").Invoke(effect, new object[] {strip, "Inverting"});
        }
    }

    // The grayscale effect with an identity ramp: every pixel becomes its own luminance.
    public class PlayerGrayscaleScript : PlayerImageEffectScript
    {
        protected override string EffectClass { get { return "Grayscale"; } }
        protected override void Configure(Component effect)
        {
            Set(effect, "shader", Shader.Find("Hidden/ImageEffects/Grayscale"));
            Texture2D ramp = new Texture2D(256, 1, TextureFormat.ARGB32, false, true);
            for (int x = 0; x < 256; ++x)
                ramp.SetPixel(x, 0, new Color(x / 255.0f, x / 255.0f, x / 255.0f, 1.0f));
            ramp.wrapMode = TextureWrapMode.Clamp;
            ramp.Apply();
            Set(effect, "rampTexture", ramp);
        }
    }

    public class PlayerSepiaScript : PlayerImageEffectScript
    {
        protected override string EffectClass { get { return "SepiaTone"; } }
        protected override void Configure(Component effect)
        {
            Set(effect, "shader", Shader.Find("Hidden/ImageEffects/Sepia"));
        }
    }

    // The screen overlay's multiply pass with a constant (0.5, 1, 0.25) texture.
    public class PlayerOverlayScript : PlayerImageEffectScript
    {
        protected override string EffectClass { get { return "ScreenOverlay"; } }
        protected override void Configure(Component effect)
        {
            Set(effect, "overlayShader", Shader.Find("Hidden/ImageEffects/ScreenOverlay"));
            Set(effect, "overlayBlend", 0);
            Texture2D overlay = new Texture2D(2, 2, TextureFormat.ARGB32, false, true);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x)
                    overlay.SetPixel(x, y, new Color(0.5f, 1.0f, 0.25f, 1.0f));
            overlay.Apply();
            Set(effect, "overlayTexture", overlay);
        }
    }

    // The fisheye with strengths of 0.5 on both axes.
    public class PlayerFisheyeScript : PlayerImageEffectScript
    {
        protected override string EffectClass { get { return "Fisheye"; } }
        protected override void Configure(Component effect)
        {
            Set(effect, "fisheyeShader", Shader.Find("Hidden/ImageEffects/Fisheye"));
            Set(effect, "strengthX", 0.5f);
            Set(effect, "strengthY", 0.5f);
        }
    }

    // Distance fog alone over the scene, far pixels skipped.
    public class PlayerDistanceFogScript : PlayerImageEffectScript
    {
        protected override string EffectClass { get { return "GlobalFog"; } }
        protected override void Configure(Component effect)
        {
            Set(effect, "fogShader", Shader.Find("Hidden/ImageEffects/GlobalFog"));
            Set(effect, "applyHeightFog", false);
        }
    }

    // One of tonemapping's fixed curves at the default exposure of 1.5.
    public abstract class PlayerToneCurveScript : PlayerImageEffectScript
    {
        protected abstract int CurveType { get; }
        protected override string EffectClass { get { return "Tonemapping"; } }
        protected override void Configure(Component effect)
        {
            Set(effect, "tonemapShader", Shader.Find("Hidden/ImageEffects/Tonemapping"));
            Set(effect, "tonemapType", CurveType);
        }
    }

    public class PlayerHyperbolicToneScript : PlayerToneCurveScript { protected override int CurveType { get { return 0; } } }
    public class PlayerReinhardToneScript : PlayerToneCurveScript { protected override int CurveType { get { return 2; } } }
    public class PlayerFilmicToneScript : PlayerToneCurveScript { protected override int CurveType { get { return 3; } } }
    public class PlayerPhotographicToneScript : PlayerToneCurveScript { protected override int CurveType { get { return 4; } } }
}
