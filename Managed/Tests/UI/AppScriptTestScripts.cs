// The app's own scene scripts: the content on the first found target, the narration over ducked
// music, the touch orbit, the menu's fades and the language switch, frame by frame at 1/30 s.
using System;
using System.Runtime.CompilerServices;
using ArKit;
using OrlenEngine;
using OrlenEngine.UI;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.UI
{
    public static class AppTestKit
    {
        public const float Frame = 1 / 30.0f;

        // A clip of a second of silence made natively.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AudioClip MakeClip();

        // Tags the object as the main camera's (tag 5).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void TagAsMainCamera(GameObject gameObject);

        // Whether a script asked the application to quit since the last call.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool TakeQuitRequest();

        // Touch 0 moved by (dx, dy) pixels in this frame.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void AddMovedTouch(int fingerId, float x, float y, float dx, float dy);

        // One frame: the clock steps, the coroutines due run.
        public static void Step()
        {
            TestInput.BeginFrame(Frame);
            TestInput.RunCoroutines();
        }

        public static TargetAudioController MakeAudio(GameObject content, AudioClip[] clips)
        {
            TargetAudioController audio = content.AddComponent<TargetAudioController>();
            audio.narrationClips = clips;
            GameObject music = new GameObject("Music");
            music.transform.parent = content.transform;
            audio.music = music.AddComponent<AudioSource>();
            GameObject narration = new GameObject("Narration");
            narration.transform.parent = content.transform;
            audio.narration = narration.AddComponent<AudioSource>();
            audio.effect = content.AddComponent<ParticleSystem>();
            return audio;
        }
    }

    public static class TargetAudioCases
    {
        public static string TheNarrationStartsAfterTenSecondsOverMusicDuckedAndRaisedAgain()
        {
            Checks c = new Checks();
            GameObject content = new GameObject("Content");
            AudioClip clip = AppTestKit.MakeClip();
            TargetAudioController audio = AppTestKit.MakeAudio(content, new[] { clip, null });
            audio.Select(0);
            c.True(audio.narration.clip == clip, "the target's narration is chosen");
            c.Same(0.4f, audio.music.volume, "the music at its normal level");
            audio.Play();
            TargetAudioController.MusicDuckRoutine routine = (TargetAudioController.MusicDuckRoutine)ArTestKit.Field(audio, "duckRoutine");
            c.True(routine != null && routine.State == 1, "the routine waits for the narration");
            audio.Play();
            c.True(ArTestKit.Field(audio, "duckRoutine") == routine, "a second Play keeps the one routine");

            float time = 0, narrationAt = -1, duckedAt = -1, raisedAt = -1;
            for (int frame = 0; frame < 30 * 25 && routine.State != -1; ++frame)
            {
                AppTestKit.Step();
                time += AppTestKit.Frame;
                if (narrationAt < 0 && routine.State >= 2)
                    narrationAt = time;
                if (duckedAt < 0 && audio.music.volume == 0.1f)
                    duckedAt = time;
                if (duckedAt >= 0 && raisedAt < 0 && audio.music.volume == 0.4f)
                    raisedAt = time;
                if (duckedAt < 0 && narrationAt >= 0 && audio.music.volume < 0.1f)
                    c.True(false, "the fade never goes below 0.1");
            }
            c.Near(10.0f, narrationAt, 3 * AppTestKit.Frame, "the narration starts 10 s after Play");
            c.Near(11.5f, duckedAt, 3 * AppTestKit.Frame, "the music reaches exactly 0.1 1.5 s later");
            c.Near(20.0f, raisedAt, 4 * AppTestKit.Frame, "7 s at 0.1, then 1.5 s back up to exactly 0.4");
            c.Near(1.5f, duckedAt - narrationAt, 1.5f * AppTestKit.Frame, "the fade down takes 1.5 s");
            c.Same(-1, routine.State, "then the routine ends");

            audio.Select(1);
            c.True(audio.narration.clip == null, "a target without narration empties the clip");
            audio.Play();
            c.True(ArTestKit.Field(audio, "duckRoutine") == null, "and runs no routine");
            c.Same(0.4f, audio.music.volume, "the music stays at 0.4");
            Object.DestroyImmediate(content);
            Object.DestroyImmediate(clip);
            return c.Report();
        }

        public static string PauseStopsTheRoutineAndSelectPastTheClipsFailsAfterClearing()
        {
            Checks c = new Checks();
            GameObject content = new GameObject("Content");
            AudioClip clip = AppTestKit.MakeClip();
            TargetAudioController audio = AppTestKit.MakeAudio(content, new[] { clip });
            audio.Select(0);
            audio.Play();
            TargetAudioController.MusicDuckRoutine routine = (TargetAudioController.MusicDuckRoutine)ArTestKit.Field(audio, "duckRoutine");
            for (int frame = 0; frame < 30 * 5; ++frame)
                AppTestKit.Step();
            audio.Pause();
            c.Same(1.0f, audio.music.volume, "after Pause the music reads 1.0");
            c.True(!audio.IsPlaying, "not playing");
            for (int frame = 0; frame < 30 * 8; ++frame)
                AppTestKit.Step();
            c.Same(1, routine.State, "the stopped routine never starts the narration");
            c.Same(1.0f, audio.music.volume, "and never fades");

            audio.Play();
            TargetAudioController.MusicDuckRoutine second = (TargetAudioController.MusicDuckRoutine)ArTestKit.Field(audio, "duckRoutine");
            c.True(second != null && second != routine, "Play after Pause starts a fresh routine");
            audio.Select(0);
            c.True(ArTestKit.Field(audio, "duckRoutine") == null, "Select stops it");
            c.Throws<IndexOutOfRangeException>(() => audio.Select(3), "a target past the clip list");
            c.True(audio.narration.clip == null, "after emptying the narration clip");
            Object.DestroyImmediate(content);
            Object.DestroyImmediate(clip);
            return c.Report();
        }
    }

    public static class TargetContentCases
    {
        static ImageTargetBehaviour MakeTarget(string name)
        {
            GameObject target = new GameObject(name);
            ImageTargetBehaviour behaviour = target.AddComponent<ImageTargetBehaviour>();
            behaviour.trackableName = name;
            target.AddComponent<ArTrackableEventHandler>();
            return behaviour;
        }

        public static string TheFirstFoundTargetTakesTheContentAndTheNextFramePlays()
        {
            Checks c = new Checks();
            ImageTargetBehaviour first = MakeTarget("First");
            ImageTargetBehaviour second = MakeTarget("Second");
            first.transform.position = new Vector3(1, 0, 0);
            second.transform.position = new Vector3(0, 0, 5);
            GameObject content = new GameObject("Content");
            content.transform.position = new Vector3(0, 2, 0);
            MeshRenderer model = content.AddComponent<MeshRenderer>();
            AudioClip clip = AppTestKit.MakeClip();
            TargetAudioController audio = AppTestKit.MakeAudio(content, new[] { clip, clip });
            GameObject hint = new GameObject("Scan hint");
            TargetContentManager manager = new GameObject("Manager").AddComponent<TargetContentManager>();
            manager.targets = new TrackableBehaviour[] { first, second };
            manager.content = content;
            manager.scanHint = hint;
            c.Same(-1, manager.CurrentTarget, "no target at first");

            ArTestKit.Send(manager, "Update");
            c.Same(-1, manager.CurrentTarget, "nothing found: none");
            c.True(hint.activeSelf, "the scan hint shows");
            c.Same(1.0f, audio.music.volume, "and the sound is paused");

            model.enabled = false;
            second.OnTrackerUpdate(TrackingStatus.Detected);
            ArTestKit.Send(manager, "Update");
            c.Same(1, manager.CurrentTarget, "the second target takes the content");
            c.True(content.transform.parent == second.transform, "the content moves under it");
            c.Near(new Vector3(0, 2, 0), content.transform.position, 1e-5f, "keeping its world pose");
            c.True(model.enabled, "its handler switched the content on");
            c.True(!hint.activeSelf, "the hint hides");
            c.True(!audio.IsPlaying && audio.music.volume == 0.4f, "selected, not yet playing");
            ArTestKit.Send(manager, "Update");
            c.True(audio.IsPlaying, "the next frame plays");

            first.OnTrackerUpdate(TrackingStatus.ExtendedTracked);
            ArTestKit.Send(manager, "Update");
            c.Same(0, manager.CurrentTarget, "a found lower-indexed target takes the content (extended tracking counts)");
            c.True(content.transform.parent == first.transform, "under the first");
            c.True(!audio.IsPlaying, "newly selected");

            first.OnTrackerUpdate(TrackingStatus.NotFound);
            second.OnTrackerUpdate(TrackingStatus.NotFound);
            ArTestKit.Send(manager, "Update");
            c.Same(-1, manager.CurrentTarget, "all lost: none");
            first.OnTrackerUpdate(TrackingStatus.Detected);
            ArTestKit.Send(manager, "Update");
            c.Same(0, manager.CurrentTarget, "found again: taken as new");
            c.True(!audio.IsPlaying, "selected again, so the music and the delay start anew next frame");

            manager.targets = new TrackableBehaviour[0];
            ArTestKit.Send(manager, "Update");
            c.Same(-1, manager.CurrentTarget, "an empty target list keeps none");
            c.True(hint.activeSelf, "and shows the hint");
            foreach (GameObject made in new[] { first.gameObject, second.gameObject, hint, manager.gameObject })
                Object.DestroyImmediate(made);
            Object.DestroyImmediate(clip);
            return c.Report();
        }
    }

    public static class TouchOrbitCases
    {
        public static string TouchZeroTurnsTheObjectAndOrbitsTheMainCamera()
        {
            Checks c = new Checks();
            GameObject cameraObject = new GameObject("Main Camera");
            cameraObject.AddComponent<Camera>();
            AppTestKit.TagAsMainCamera(cameraObject);
            cameraObject.transform.position = new Vector3(0, 0, -10);
            GameObject model = new GameObject("Model");
            TouchOrbit orbit = model.AddComponent<TouchOrbit>();
            c.Same(30000.0f, orbit.yawSpeed, "default yaw speed");
            c.Same(-15000.0f, orbit.pitchSpeed, "default pitch speed");

            c.True(Camera.main != null, "the tagged camera is the main one");
            // The clock's first frames after its reset step 0 and the default 0.02 s.
            TestInput.BeginFrame(AppTestKit.Frame);
            TestInput.BeginFrame(AppTestKit.Frame);
            TestInput.BeginFrame(AppTestKit.Frame);
            TestInput.EndInput();
            c.Same(0, Input.touchCount, "no touch");
            ArTestKit.Send(orbit, "Update");
            c.Near(Quaternion.identity, model.transform.rotation, 1e-6f, "no touch: nothing turns");

            // A quarter of the 200-pixel screen in one frame of 1/30 s: 0.25 × 30000 / 30 = 250°.
            TestInput.BeginFrame(AppTestKit.Frame);
            AppTestKit.AddMovedTouch(0, 100, 50, 50, 0);
            AppTestKit.AddMovedTouch(1, 10, 10, 0, 90);
            TestInput.EndInput();
            ArTestKit.Send(orbit, "Update");
            c.Near(250.0f, orbit.YawStep, 1e-2f, "the yaw step");
            c.Same(0.0f, orbit.PitchStep, "a horizontal drag does not orbit (touch 1 does not count)");
            c.Near(Quaternion.Euler(0, 250, 0), model.transform.rotation, 1e-4f, "the object turned about its up axis");
            c.Near(new Vector3(0, 0, -10), cameraObject.transform.position, 1e-4f, "the camera stayed");

            // A vertical drag of a tenth of the 100-pixel height: 0.1 × −15000 / 30 = −50° about the right axis.
            TestInput.BeginFrame(AppTestKit.Frame);
            AppTestKit.AddMovedTouch(0, 100, 50, 0, 10);
            TestInput.EndInput();
            Quaternion turned = model.transform.rotation;
            Vector3 expected = Quaternion.AngleAxis(-50.0f, model.transform.right) * cameraObject.transform.position;
            ArTestKit.Send(orbit, "Update");
            c.Near(-50.0f, orbit.PitchStep, 1e-3f, "the pitch step");
            c.Near(turned, model.transform.rotation, 1e-5f, "the object keeps its turn");
            c.Near(10.0f, cameraObject.transform.position.magnitude, 1e-3f, "the camera swings around the object at its distance");
            c.Near(expected, cameraObject.transform.position, 1e-3f, "turned -50 degrees about the object's right axis");
            // Without a main camera the turn happens, then the orbit raises the null-reference error.
            Object.DestroyImmediate(cameraObject);
            TestInput.BeginFrame(AppTestKit.Frame);
            AppTestKit.AddMovedTouch(0, 100, 50, 50, 10);
            TestInput.EndInput();
            Quaternion before = model.transform.rotation;
            c.Throws<NullReferenceException>(() => ArTestKit.Send(orbit, "Update"), "no main camera");
            c.True(Mathf.Abs(Quaternion.Dot(before, model.transform.rotation)) < 0.99f, "after the object turned");
            Object.DestroyImmediate(model);
            TestInput.BeginFrame(AppTestKit.Frame);
            TestInput.EndInput();
            return c.Report();
        }
    }

    public static class MenuCases
    {
        static MenuController MakeMenu(float panelAlpha, out Image panel, out GameObject spinner)
        {
            GameObject canvas = new GameObject("Canvas", typeof(RectTransform));
            canvas.AddComponent<Canvas>();
            GameObject panelObject = new GameObject("Fade", typeof(RectTransform));
            panelObject.transform.SetParent(canvas.transform, false);
            panel = panelObject.AddComponent<Image>();
            panel.color = new Color(0, 0, 0, panelAlpha);
            spinner = new GameObject("Spinner");
            MenuController menu = canvas.AddComponent<MenuController>();
            menu.fadePanel = panel;
            menu.loadingSpinner = spinner.transform;
            return menu;
        }

        public static string TheSplashFadesOutInOneSecondAndThePanelHides()
        {
            Checks c = new Checks();
            Image panel;
            GameObject spinner;
            MenuController menu = MakeMenu(1, out panel, out spinner);
            AppTestKit.Step(); // the engine calls Start, which starts the fade
            c.True(!spinner.activeSelf, "the spinner hides");
            int frames = 1;
            while (panel.gameObject.activeSelf && frames < 100)
            {
                AppTestKit.Step();
                ++frames;
            }
            c.True(frames >= 30 && frames <= 34, "about one second of frames: " + frames);
            c.True(panel.color.a <= 0, "the alpha ran out, unclamped");

            Image clear;
            GameObject otherSpinner;
            MenuController transparent = MakeMenu(0, out clear, out otherSpinner);
            AppTestKit.Step();
            c.True(!clear.gameObject.activeSelf, "a transparent panel hides at once");
            Object.DestroyImmediate(menu.gameObject);
            Object.DestroyImmediate(spinner);
            Object.DestroyImmediate(transparent.gameObject);
            Object.DestroyImmediate(otherSpinner);
            return c.Report();
        }

        public static string TheLoadFadesInFromItsAlphaThenShowsTheSpinner()
        {
            Checks c = new Checks();
            Image panel;
            GameObject spinner;
            MenuController menu = MakeMenu(0.5f, out panel, out spinner);
            spinner.SetActive(false);
            MenuController.LoadLevelRoutine routine = menu.LoadLevel(7);
            c.Same(7, routine.SceneIndex, "the index kept");
            int frames = 0;
            bool threw = false;
            try
            {
                while (routine.MoveNext() && frames < 100)
                {
                    TestInput.BeginFrame(AppTestKit.Frame);
                    ++frames;
                }
            }
            catch (NullReferenceException)
            {
                threw = true;
            }
            c.True(threw, "scene 7 cannot load: no operation, the routine stops with the null-reference error");
            c.True(frames >= 14 && frames <= 17, "half a second of fading in from 0.5: " + frames);
            c.True(panel.color.a >= 1, "opaque before loading");
            c.True(spinner.activeSelf, "the spinner shows when the load starts");
            c.Throws<NotSupportedException>(() => routine.Reset(), "resetting is not supported");
            Object.DestroyImmediate(menu.gameObject);
            Object.DestroyImmediate(spinner);
            return c.Report();
        }
    }

    public static class BackButtonCases
    {
        public static string EachModeOfTheBackButtonDoesItsOwnThing()
        {
            Checks c = new Checks();
            int[] modes = { 0, 1, 2, 5 };
            bool[] loads = { true, true, false, false };
            bool[] quits = { false, false, true, false };
            AppTestKit.TakeQuitRequest();
            for (int i = 0; i < modes.Length; ++i)
            {
                GameObject holder = new GameObject("Menu");
                MenuController menu = holder.AddComponent<MenuController>();
                GameObject panelObject = new GameObject("Fade", typeof(RectTransform));
                Image panel = panelObject.AddComponent<Image>();
                panel.color = new Color(0, 0, 0, 0);
                panelObject.SetActive(false);
                menu.fadePanel = panel;
                menu.backButtonMode = (BackButtonMode)modes[i];
                menu.backSceneIndex = 3;

                TestInput.BeginFrame(AppTestKit.Frame);
                TestInput.SetKey(TestInput.kEscape, false);
                TestInput.EndInput();
                ArTestKit.Send(menu, "Update");
                c.True(!panelObject.activeSelf, "mode " + modes[i] + ": nothing before the button goes down");
                TestInput.BeginFrame(AppTestKit.Frame);
                TestInput.SetKey(TestInput.kEscape, true);
                TestInput.EndInput();
                ArTestKit.Send(menu, "Update");
                c.True(panelObject.activeSelf == loads[i], "mode " + modes[i] + (loads[i] ? ": a load starts behind the panel" : ": does nothing"));
                c.True((panel.color.a > 0) == loads[i], "mode " + modes[i] + ": the panel fades in only for a load");
                c.True(AppTestKit.TakeQuitRequest() == quits[i], "mode " + modes[i] + (quits[i] ? ": quits" : ": does not quit"));
                TestInput.BeginFrame(AppTestKit.Frame);
                TestInput.SetKey(TestInput.kEscape, false);
                TestInput.EndInput();
                Object.DestroyImmediate(holder);
                Object.DestroyImmediate(panelObject);
            }
            return c.Report();
        }
    }

    public static class LanguageCases
    {
        static OrlenEngine.UI.Text MakeLabel(string name, string text)
        {
            GameObject label = new GameObject(name, typeof(RectTransform));
            OrlenEngine.UI.Text component = label.AddComponent<OrlenEngine.UI.Text>();
            component.text = text;
            return component;
        }

        public static string AnotherLanguageGetsTheSecondTextsAndTheSwitchGoes()
        {
            Checks c = new Checks();
            c.True((int)Application.systemLanguage != LanguageSwitch.Hungarian, "this machine's language is not Hungarian");
            GameObject holder = new GameObject("Labels");
            LanguageSwitch sw = holder.AddComponent<LanguageSwitch>();
            sw.headingText = MakeLabel("Heading", "Üdvözöljük");
            sw.footerText = MakeLabel("Footer", "Kiterjesztett valóság");
            ArTestKit.Send(sw, "Start");
            c.Same(Application.loadedLevel != 0 ? LanguageSwitch.SceneText : LanguageSwitch.FirstSceneText, sw.headingText.text, "the heading");
            c.Same(LanguageSwitch.FooterText, sw.footerText.text, "the footer");
            ArTestKit.RunDelayedDestruction();
            c.True(holder.GetComponent<LanguageSwitch>() == null, "the switch removed itself");

            GameObject both = new GameObject("Both");
            LanguageSwitch full = both.AddComponent<LanguageSwitch>();
            full.headingText = MakeLabel("Heading2", "a");
            full.footerText = MakeLabel("Footer2", "b");
            full.secondaryText = MakeLabel("Secondary", "c");
            full.tertiaryText = MakeLabel("Tertiary", "d");
            ArTestKit.Send(full, "Start");
            c.Same(LanguageSwitch.SecondaryText, full.secondaryText.text, "the secondary label");
            c.Same(LanguageSwitch.TertiaryText, full.tertiaryText.text, "the tertiary label with it");
            foreach (OrlenEngine.UI.Text label in new[] { sw.headingText, sw.footerText, full.headingText, full.footerText, full.secondaryText, full.tertiaryText })
                Object.DestroyImmediate(label.gameObject);
            Object.DestroyImmediate(holder);
            Object.DestroyImmediate(both);
            return c.Report();
        }
    }
}

namespace OrlenTests.UI
{
    // The app's AR scene in the running player, built from the sample scene: the sample camera is
    // the AR camera on the bundle's feed, the cube (scaled to the poster) is the shared content
    // with the speaker's tone as music and narration, and a drag turns it. The content's target
    // and turn are logged when they change.
    public class PlayerAppScene : MonoBehaviour
    {
        TargetContentManager m_Manager;
        Transform m_Content;
        int m_LoggedTarget = int.MinValue;
        Quaternion m_LoggedTurn;

        void Awake()
        {
            Camera camera = Camera.main;
            camera.clearFlags = CameraClearFlags.Depth;
            ArMainBehaviour main = camera.gameObject.AddComponent<ArMainBehaviour>();
            main.feed = "images:ArFeed";
            main.dataSets = new[] { "Posters.xml" };

            GameObject target = new GameObject("Poster");
            target.AddComponent<ImageTargetBehaviour>().trackableName = "Poster";
            target.AddComponent<ArTrackableEventHandler>();

            GameObject content = GameObject.Find("Cube");
            m_Content = content.transform;
            content.transform.localScale = new Vector3(0.05f, 0.05f, 0.05f);
            content.AddComponent<TouchOrbit>();
            AudioSource music = GameObject.Find("Speaker").GetComponent<AudioSource>();
            music.transform.parent = content.transform;
            GameObject narrationObject = new GameObject("Narration");
            narrationObject.transform.parent = content.transform;
            AudioSource narration = narrationObject.AddComponent<AudioSource>();
            TargetAudioController audio = content.AddComponent<TargetAudioController>();
            audio.music = music;
            audio.narration = narration;
            audio.narrationClips = new[] { music.clip };
            audio.effect = content.AddComponent<ParticleSystem>();

            m_Manager = new GameObject("Content").AddComponent<TargetContentManager>();
            m_Manager.targets = new TrackableBehaviour[] { target.GetComponent<ImageTargetBehaviour>() };
            m_Manager.content = content;
            m_Manager.scanHint = new GameObject("Scan hint");
        }

        void LateUpdate()
        {
            if (m_Manager.CurrentTarget != m_LoggedTarget)
            {
                m_LoggedTarget = m_Manager.CurrentTarget;
                Debug.Log("Content on target " + m_LoggedTarget + (m_Content.parent != null ? " under " + m_Content.parent.name : ""));
            }
            // Under its target the content's local rotation changes only by the drag's turns.
            Quaternion turn = m_Content.localRotation;
            if (m_LoggedTarget == 0 && Mathf.Abs(Quaternion.Dot(turn, m_LoggedTurn)) < 0.9999f)
            {
                if (m_LoggedTurn.w != 0 || m_LoggedTurn.y != 0)
                    Debug.Log("Content turned");
                m_LoggedTurn = turn;
            }
        }
    }
}

namespace OrlenTests.UI
{
    public static class MenuShellCases
    {
        public static string OpenUrlHandsTheTextToTheShell()
        {
            Checks c = new Checks();
            MenuController menu = new GameObject("Menu").AddComponent<MenuController>();
            menu.OpenURL("https://example.org/guide");
            Object.DestroyImmediate(menu.gameObject);
            return c.Report();
        }

        public static string TheClickPlaysThroughTheMenusOwnSource()
        {
            Checks c = new Checks();
            GameObject holder = new GameObject("Menu");
            AudioSource source = holder.AddComponent<AudioSource>();
            MenuController menu = holder.AddComponent<MenuController>();
            AudioClip click = AppTestKit.MakeClip();
            menu.clickSound = click;
            AppTestKit.Step(); // Start fetches the source
            menu.PlayClick();
            c.True(source.clip == click, "the click is the source's clip");
            GameObject bare = new GameObject("Bare");
            MenuController silent = bare.AddComponent<MenuController>();
            AppTestKit.Step();
            c.Throws<NullReferenceException>(() => silent.PlayClick(), "without a source: the null-reference error");
            Object.DestroyImmediate(holder);
            Object.DestroyImmediate(bare);
            Object.DestroyImmediate(click);
            return c.Report();
        }
    }

    // The menu scene in the running player: a full-screen black panel over the sample canvas
    // fades out at the start, the labels get the second texts unless the system speaks Hungarian,
    // and at frame 40 the menu loads scene 1 behind the panel with the spinner turning. A logger
    // kept across the load reports each milestone once.
    public class PlayerMenuScene : MonoBehaviour
    {
        static PlayerMenuScene s_Logger;
        MenuController m_Menu;
        Image m_Panel;
        Transform m_Spinner;
        OrlenEngine.UI.Text m_Heading;
        int m_Frame;
        bool m_SplashDone, m_Spinning, m_Loaded, m_Reloaded, m_LabelsLogged;

        void Awake()
        {
            if (s_Logger != null)
                return;
            s_Logger = this;
            DontDestroyOnLoad(gameObject);
            GameObject canvas = GameObject.Find("Canvas");
            m_Panel = Child(canvas.transform, "Fade").AddComponent<Image>();
            m_Panel.color = new Color(0, 0, 0, 1);
            RectTransform panelRect = m_Panel.GetComponent<RectTransform>();
            panelRect.anchorMin = Vector2.zero;
            panelRect.anchorMax = Vector2.one;
            panelRect.sizeDelta = Vector2.zero;
            m_Spinner = Child(canvas.transform, "Spinner").transform;

            LanguageSwitch language = Child(canvas.transform, "Labels").AddComponent<LanguageSwitch>();
            language.headingText = m_Heading = Child(canvas.transform, "Heading").AddComponent<OrlenEngine.UI.Text>();
            language.footerText = Child(canvas.transform, "Footer").AddComponent<OrlenEngine.UI.Text>();
            language.headingText.text = "Üdvözöljük";
            language.footerText.text = "Kiterjesztett valóság";

            GameObject speaker = GameObject.Find("Speaker");
            m_Menu = speaker.AddComponent<MenuController>();
            m_Menu.fadePanel = m_Panel;
            m_Menu.loadingSpinner = m_Spinner;
            m_Menu.clickSound = speaker.GetComponent<AudioSource>().clip;
        }

        static GameObject Child(Transform parent, string name)
        {
            GameObject made = new GameObject(name, typeof(RectTransform));
            made.transform.SetParent(parent, false);
            return made;
        }

        void LateUpdate()
        {
            if (s_Logger != this)
                return;
            ++m_Frame;
            if (!m_LabelsLogged && m_Frame == 3)
            {
                m_LabelsLogged = true;
                Debug.Log("Heading: " + m_Heading.text);
            }
            if (!m_SplashDone && m_Panel != null && !m_Panel.gameObject.activeSelf)
            {
                m_SplashDone = true;
                Debug.Log("Splash faded out");
                m_Menu.PlayClick();
                m_Menu.LoadScene(1);
            }
            // The load's routine turns the spinner 30 degrees about its back axis each frame it waits.
            if (!m_Spinning && m_Spinner != null && m_Spinner.gameObject.activeInHierarchy &&
                Mathf.Abs(Quaternion.Dot(m_Spinner.localRotation, Quaternion.identity)) < 0.999f)
            {
                m_Spinning = true;
                Quaternion r = m_Spinner.localRotation;
                Debug.Log("Spinner turning about z: " + (Mathf.Abs(r.x) < 1e-5f && Mathf.Abs(r.y) < 1e-5f));
            }
            if (!m_Loaded && Application.loadedLevel == 1)
            {
                m_Loaded = true;
                Debug.Log("Scene 1 loaded");
                // Without a panel a menu loads at once.
                new GameObject("Bare menu").AddComponent<MenuController>().LoadScene(0);
            }
            else if (m_Loaded && !m_Reloaded && Application.loadedLevel == 0)
            {
                m_Reloaded = true;
                Debug.Log("Scene 0 loaded at once");
            }
        }
    }
}
