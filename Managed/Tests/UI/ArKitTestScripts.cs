// The AR kit's managed side and the app's AR scene scripts: the kit's callbacks and trackables, the
// handlers, the platform players and the factory, the camera options, the error window's text and
// the wireframe and mask-out behaviours. Frames come from the kit's scripted feed, which the C++
// driver fills with views of a generated printed target.
using System;
using System.Globalization;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Threading;
using ArKit;
using OrlenEngine;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.UI
{
    public static class ArTestKit
    {
        // The description of the driver's dataset: one target "Poster", 0.2 by 0.15.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string DatasetPath();

        // Queues a frame of the poster seen from that distance and angles (degrees), centred.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void PushView(float distance, float yaw, float pitch, float roll);

        // The kit's camera settings as its session holds them.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool Torch();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int FocusMode();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool HasCameraImage(int format);

        // The device turned: the orientation the screen shows.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void TurnScreen(int orientation);

        // The camera registry's current camera, as while that camera renders.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetCurrentCamera(Camera camera);

        // The immediate-mode vertices the recording device received since the last call.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int TakeImmediateVertexCount();

        // The pass of delayed calls in which Destroy takes effect.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RunDelayedDestruction();

        // Calls an engine message the player would, by name, on the component's own class or a base.
        public static void Send(object component, string message)
        {
            for (Type type = component.GetType(); type != null; type = type.BaseType)
            {
                MethodInfo method = type.GetMethod(message, BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly);
                if (method != null)
                {
                    try
                    {
                        method.Invoke(component, null);
                    }
                    catch (TargetInvocationException invocation)
                    {
                        throw invocation.InnerException;
                    }
                    return;
                }
            }
            throw new MissingMethodException(component.GetType().Name, message);
        }

        public static object Field(object target, string name)
        {
            for (Type type = target.GetType(); type != null; type = type.BaseType)
            {
                FieldInfo field = type.GetField(name, BindingFlags.Instance | BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly);
                if (field != null)
                    return field.GetValue(target);
            }
            throw new MissingFieldException(target.GetType().Name, name);
        }

        // An AR camera with the scene's main behaviour on the scripted feed and the driver's dataset.
        public static ArMainBehaviour MakeArCamera(string feed)
        {
            GameObject camera = new GameObject("AR Camera");
            camera.AddComponent<Camera>();
            ArMainBehaviour main = camera.AddComponent<ArMainBehaviour>();
            main.feed = feed;
            main.dataSets = new[] { DatasetPath() };
            return main;
        }

        public static void Destroy(ArMainBehaviour main)
        {
            Send(main, "OnDestroy");
            Object.DestroyImmediate(main.gameObject);
        }
    }

    public static class ArKitCases
    {
        public static string StartUpErrorsReachEveryCallbackAndLateOnesAtOnce()
        {
            Checks c = new Checks();
            ArMainBehaviour main = ArTestKit.MakeArCamera("webcam");
            int early = 0;
            main.RegisterArInitErrorCallback(code => early = code);
            ArTestKit.Send(main, "Start");
            c.Same(-9, early, "a feed naming no source: code -9 to the callback registered before");
            c.Same(-9, main.InitError, "the code is kept");
            int late = 0;
            main.RegisterArInitErrorCallback(code => late = code);
            c.Same(-9, late, "a callback registered after the failure gets the stored code at once");

            // The error handler registers in Awake and shows the code's message from then on.
            ArInitErrorHandler handler = main.gameObject.AddComponent<ArInitErrorHandler>();
            c.True((bool)ArTestKit.Field(handler, "errorOccurred"), "the window shows after a late registration");
            c.Same("The camera setting names no known camera.", (string)ArTestKit.Field(handler, "errorText"), "the message of -9");
            handler.SetErrorCode(-42);
            c.Same("The camera setting names no known camera.", (string)ArTestKit.Field(handler, "errorText"), "an unknown code keeps the text");
            ArTestKit.Destroy(main);

            ArInitErrorHandler alone = new GameObject("Errors").AddComponent<ArInitErrorHandler>();
            MethodInfo onInitError = typeof(ArInitErrorHandler).GetMethod("OnInitError", BindingFlags.Instance | BindingFlags.NonPublic);
            onInitError.Invoke(alone, new object[] { 0 });
            c.True(!(bool)ArTestKit.Field(alone, "errorOccurred"), "code 0 shows nothing");
            c.Same("", (string)ArTestKit.Field(alone, "errorText"), "and leaves the text empty");
            onInitError.Invoke(alone, new object[] { -11 });
            c.True((bool)ArTestKit.Field(alone, "errorOccurred"), "a code outside -10 … -1 shows the window");
            c.Same("", (string)ArTestKit.Field(alone, "errorText"), "with the previous, empty text");
            Object.DestroyImmediate(alone.gameObject);
            return c.Report();
        }

        // A feed that was found and opened but can never give a frame (here a folder whose one
        // image is none) is refused by its own reason: not with the code of a feed text that names
        // no source, whose message ("The camera setting names no known camera.") once followed it.
        public static string AFeedRefusedAtStartUpIsNoFeedNamingNoCamera()
        {
            Checks c = new Checks();
            string folder = System.IO.Path.Combine(System.IO.Path.GetTempPath(), "ark-refused-" + Guid.NewGuid().ToString("N"));
            System.IO.Directory.CreateDirectory(folder);
            System.IO.File.WriteAllText(System.IO.Path.Combine(folder, "0.png"), "not an image");
            ArMainBehaviour main = ArTestKit.MakeArCamera("images:" + folder);
            ArTestKit.Send(main, "Start");
            c.Same(-2, main.InitError, "the feed cannot give a frame: code -2");
            ArInitErrorHandler handler = main.gameObject.AddComponent<ArInitErrorHandler>();
            c.Same("The camera cannot be opened. Check that the app may use the camera.", (string)ArTestKit.Field(handler, "errorText"),
                   "the message of -2, not of -9");
            ArTestKit.Destroy(main);
            System.IO.Directory.Delete(folder, true);
            return c.Report();
        }

        // A dataset naming a target in bytes that are not UTF-8: start-up fails with -5 and the
        // reason reaches the script whole, the bytes escaped.
        public static string ADatasetNameThatIsNotUtf8IsSaidWithItsBytesEscaped()
        {
            Checks c = new Checks();
            string folder = System.IO.Path.Combine(System.IO.Path.GetTempPath(), "ark-name-" + Guid.NewGuid().ToString("N"));
            System.IO.Directory.CreateDirectory(folder);
            string description = System.IO.Path.Combine(folder, "Names.xml");
            byte[] xml = System.Text.Encoding.ASCII.GetBytes(
                "<ArDataset version=\"1\"><Tracking><ImageTarget name=\"Post?er\" size=\"1 1\"/></Tracking></ArDataset>");
            xml[Array.IndexOf(xml, (byte)'?')] = 0xFF;
            System.IO.File.WriteAllBytes(description, xml);
            // A data file of no targets: "OARD", version 1, a count of 0.
            System.IO.File.WriteAllBytes(System.IO.Path.Combine(folder, "Names.dat"),
                                         new byte[] { (byte)'O', (byte)'A', (byte)'R', (byte)'D', 1, 0, 0, 0, 0, 0, 0, 0 });
            ArMainBehaviour main = ArTestKit.MakeArCamera("scripted");
            main.dataSets = new[] { description };
            ArTestKit.Send(main, "Start");
            c.Same(-5, main.InitError, "the dataset fails its checks: code -5");
            c.Same("dataset: target 'Post\\xFFer' has no data", PluginLayer.GetLastError(), "the reason, the byte escaped");
            ArTestKit.Destroy(main);
            System.IO.Directory.Delete(folder, true);
            return c.Report();
        }

        public static string StartedCallbacksRunAtEachStartAndTheCameraOptionsOnlyAtTheFirst()
        {
            Checks c = new Checks();
            ArMainBehaviour main = ArTestKit.MakeArCamera("scripted");
            int starts = 0;
            main.RegisterArStartedCallback(() => starts++);
            ArCameraOptions options = main.gameObject.AddComponent<ArCameraOptions>();
            options.flashOnStart = true;
            options.focusMode = 2;
            options.pixelFormat = 1;
            ArTestKit.Send(options, "Start"); // before the kit: registered, waiting
            c.True(!ArTestKit.Torch(), "nothing applied before the kit starts");
            ArTestKit.Send(main, "Start");
            c.Same(0, main.InitError, "the scripted feed starts");
            c.Same(1, starts, "the started callbacks run at the first start");
            c.True(ArTestKit.Torch(), "the torch is on");
            c.Same(2, ArTestKit.FocusMode(), "the focus mode passed through");
            c.True(CameraDevice.Instance.IsFrameFormatEnabled(1), "frame format 1 enabled");

            main.StopCamera();
            c.True(!ArTestKit.Torch(), "the torch goes out with the camera");
            main.StartCamera();
            c.Same(2, starts, "a restart runs the callbacks again");
            c.True(!ArTestKit.Torch(), "the options are not applied again");

            // The torch went out with the camera while the script still holds it as on: the first
            // toggle turns it off (again), the second on.
            options.ToggleFlash();
            c.True(!ArTestKit.Torch() && !options.flashOnStart, "the first toggle inverts the stored state and sets it");
            options.ToggleFlash();
            c.True(ArTestKit.Torch() && options.flashOnStart, "the second returns to the previous value");

            int lateStarts = 0;
            main.RegisterArStartedCallback(() => lateStarts++);
            c.Same(1, lateStarts, "a callback registered while the kit runs is called at once");
            ArTestKit.Destroy(main);
            return c.Report();
        }

        public static string DisablingTheBehaviourStopsTheSessionAndEnablingStartsItAgain()
        {
            Checks c = new Checks();
            ArMainBehaviour main = ArTestKit.MakeArCamera("scripted");
            int starts = 0;
            main.RegisterArStartedCallback(() => starts++);
            main.enabled = false;
            main.enabled = true;
            c.Same(0, starts, "before Start has started the kit, enabling starts nothing");
            ArTestKit.Send(main, "Start");
            c.Same(1, starts, "Start starts the camera");
            CameraDevice.Instance.SetFlashTorchMode(true);
            main.enabled = false;
            c.True(!main.HasStarted && !ArTestKit.Torch(), "disabled: the camera stops, its torch with it");
            c.True(PluginLayer.arIsInitialized() != 0, "the kit itself stays up");
            main.enabled = true;
            c.True(main.HasStarted, "enabled again: the camera and the trackers run");
            c.Same(2, starts, "the started callbacks run at the restart");
            main.enabled = false;
            ArTestKit.Destroy(main);
            c.Same(0, PluginLayer.arIsInitialized(), "destroyed while disabled: the kit shuts down");
            return c.Report();
        }

        public static string NoPixelFormatSetsOnlyTorchAndFocus()
        {
            Checks c = new Checks();
            ArMainBehaviour main = ArTestKit.MakeArCamera("scripted");
            ArCameraOptions options = main.gameObject.AddComponent<ArCameraOptions>();
            options.focusMode = 3;
            ArTestKit.Send(main, "Start");
            ArTestKit.Send(options, "Start");
            c.Same(3, ArTestKit.FocusMode(), "focus mode 3");
            c.True(!ArTestKit.HasCameraImage(1) && !ArTestKit.HasCameraImage(2) && !ArTestKit.HasCameraImage(4), "no frame format enabled");
            ArTestKit.Destroy(main);
            return c.Report();
        }

        public static string TrackablesTakeTheirStatusAndPoseEachFrame()
        {
            Checks c = new Checks();
            GameObject targetObject = new GameObject("Poster");
            ImageTargetBehaviour target = targetObject.AddComponent<ImageTargetBehaviour>();
            target.trackableName = "Poster";
            int[] changes = new int[8];
            int count = 0;
            RecordingHandler recorder = targetObject.AddComponent<RecordingHandler>();
            recorder.onChange = (previous, next) => { changes[count++] = previous; changes[count++] = next; };
            target.RegisterTrackableEventHandler(recorder);
            c.Same(2, count, "registering tells the handler at once");
            c.Same(0, changes[1], "(0, current status)");

            ArMainBehaviour main = ArTestKit.MakeArCamera("scripted");
            ArTestKit.Send(main, "Start");
            c.Near(new Vector3(0.2f, 0.15f, 0), new Vector3(target.size.x, target.size.y, 0), 1e-6f, "the dataset's size on the target");
            ArTestKit.PushView(0.3f, 0, 0, 0);
            ArTestKit.PushView(0.3f, 0, 0, 0);
            ArTestKit.PushView(0.3f, 0, 0, 0);
            TestInput.BeginFrame(1 / 30.0f);
            c.Same(2, target.CurrentStatus, "detected in the first frame, asked before the kit's own Update");
            ArTestKit.Send(main, "Update");
            c.Same(4, count, "the frame is taken once: the kit's Update changes nothing more");
            c.Near(new Vector3(0, 0, 0.3f), target.transform.position, 0.003f, "straight ahead, 0.3 away");
            c.Near(new Vector3(0, 0, -1), target.transform.up, 0.02f, "the print faces the camera");
            c.Near(new Vector3(0, 1, 0), target.transform.forward, 0.02f, "its top up the screen");
            TestInput.BeginFrame(1 / 30.0f);
            ArTestKit.Send(main, "Update");
            c.Same(3, target.CurrentStatus, "then tracked");
            c.Same(6, count, "two changes, each told once");
            c.Same(2, changes[4], "from detected");
            c.Same(3, changes[5], "to tracked");

            Camera camera = main.GetComponent<Camera>();
            c.Near(1.0f / Mathf.Tan(25.0f * Mathf.Deg2Rad), camera.projectionMatrix[1, 1], 1e-4f, "the kit's projection on the AR camera");
            ArTestKit.Destroy(main);
            Object.DestroyImmediate(targetObject);
            return c.Report();
        }
    }

    public class RecordingHandler : MonoBehaviour, ITrackableEventHandler
    {
        public Action<int, int> onChange;
        public void OnTrackableStateChanged(int previousStatus, int newStatus) { onChange(previousStatus, newStatus); }
    }

    public static class ArHandlerCases
    {
        static GameObject MakeTarget(out Renderer[] renderers, out ArWireframeBehaviour wireframe)
        {
            GameObject target = new GameObject("Target");
            target.AddComponent<ImageTargetBehaviour>().trackableName = "Poster";
            GameObject child = new GameObject("Model");
            child.transform.parent = target.transform;
            MeshRenderer shown = child.AddComponent<MeshRenderer>();
            wireframe = child.AddComponent<ArWireframeBehaviour>();
            GameObject hidden = new GameObject("Hidden");
            hidden.transform.parent = target.transform;
            MeshRenderer inactive = hidden.AddComponent<MeshRenderer>();
            hidden.SetActive(false);
            renderers = new Renderer[] { shown, inactive };
            return target;
        }

        public static string FoundStatusesSwitchEverythingBelowTheTarget()
        {
            Checks c = new Checks();
            int[] statuses = { -1, 0, 1, 2, 3, 4 };
            bool[] plainFound = { false, false, false, true, true, true };
            bool[] wireframeFound = { false, false, false, true, true, false };
            for (int twin = 0; twin < 2; ++twin)
                for (int i = 0; i < statuses.Length; ++i)
                {
                    Renderer[] renderers;
                    ArWireframeBehaviour wireframe;
                    GameObject target = MakeTarget(out renderers, out wireframe);
                    ITrackableEventHandler handler = twin == 0 ? (ITrackableEventHandler)target.AddComponent<ArTrackableEventHandler>()
                                                               : target.AddComponent<ArWireframeTrackableEventHandler>();
                    ArTestKit.Send(handler, "Start");
                    string what = (twin == 0 ? "plain" : "wireframe") + " status " + statuses[i];
                    c.True(!renderers[0].enabled && !renderers[1].enabled, what + ": off after registering while unknown");
                    handler.OnTrackableStateChanged(3, statuses[i]);
                    bool expected = twin == 0 ? plainFound[i] : wireframeFound[i];
                    c.True(renderers[0].enabled == expected, what + ": the active child's renderer");
                    c.True(renderers[1].enabled == expected, what + ": the inactive child's renderer too");
                    if (twin == 1)
                        c.True(wireframe.enabled == expected, what + ": the wireframe");
                    Object.DestroyImmediate(target);
                }
            return c.Report();
        }

        public static string AudioSourcesBelowThePlainHandlersTargetFollowIt()
        {
            Checks c = new Checks();
            GameObject target = new GameObject("Target");
            target.AddComponent<ImageTargetBehaviour>().trackableName = "Poster";
            GameObject speaker = new GameObject("Speaker");
            speaker.transform.parent = target.transform;
            AudioSource source = speaker.AddComponent<AudioSource>();
            ArTrackableEventHandler handler = target.AddComponent<ArTrackableEventHandler>();
            ArTestKit.Send(handler, "Start");
            c.True(!source.enabled, "registering while unknown silences the source");
            handler.OnTrackableStateChanged(0, 4);
            c.True(source.enabled, "extended tracked turns it back on");
            Object.DestroyImmediate(target);
            return c.Report();
        }

        public static string FoundTwiceStaysOnAndAHandlerAloneNamesNoTarget()
        {
            Checks c = new Checks();
            GameObject alone = new GameObject("Alone");
            ArTrackableEventHandler handler = alone.AddComponent<ArTrackableEventHandler>();
            MeshRenderer renderer = alone.AddComponent<MeshRenderer>();
            ArTestKit.Send(handler, "Start");
            c.True(renderer.enabled, "without a trackable nothing registers or switches");
            handler.OnTrackingLost();
            handler.OnTrackingFound();
            handler.OnTrackingFound();
            c.True(renderer.enabled, "found twice leaves everything on");
            Object.DestroyImmediate(alone);
            return c.Report();
        }
    }

    public static class ArStartUpCases
    {
        public static string ThePlatformPicksThePlayerAndTheFactoryIsInstalled()
        {
            Checks c = new Checks();
            int[] platforms = { 8, 11, 2 };
            Type[] players = { typeof(ArIOSPlayer), typeof(ArOtherPlatformPlayer), typeof(NullPlatformPlayer) };
            for (int i = 0; i < platforms.Length; ++i)
            {
                TestInput.SetPlatform(platforms[i]);
                BehaviourComponentFactory.Instance = null;
                ArMainBehaviour main = ArTestKit.MakeArCamera("scripted");
                c.Same(players[i].Name, main.PlatformPlayer.GetType().Name, "platform " + platforms[i]);
                c.True(main.GetComponent<ArComponentFactoryStarter>() != null, "the starter is added");
                c.True(BehaviourComponentFactory.Instance is ArComponentFactory, "its attribute installed the factory");
                Object.DestroyImmediate(main.gameObject);
            }
            TestInput.SetPlatform(-1);
            return c.Report();
        }

        public static string TheAccessorFindsTheBehaviourAgainAfterItWasDestroyed()
        {
            Checks c = new Checks();
            ArMainBehaviour first = ArTestKit.MakeArCamera("scripted");
            c.True(ArMainBehaviour.Instance == first, "the accessor finds the scene's behaviour");
            Object.DestroyImmediate(first.gameObject);
            ArMainBehaviour second = ArTestKit.MakeArCamera("scripted");
            c.True(ArMainBehaviour.Instance == second, "and finds it again after the cached one was destroyed");
            Object.DestroyImmediate(second.gameObject);
            return c.Report();
        }

        public static string TheIPhonePlayerSendsTheOrientationOncePerChange()
        {
            Checks c = new Checks();
            ArIOSPlayer player = new ArIOSPlayer();
            PluginLayer.hasSurfaceBeenRecreated(); // nothing left from earlier cases
            player.ReinitializeSurface();
            int shown = (int)Screen.orientation;
            c.Same(shown, PluginLayer.arGetSurfaceOrientation(), "the surface's set-up sends the orientation");
            PluginLayer.arSetSurfaceOrientationIOS(-7);
            player.Update();
            c.Same(-7, PluginLayer.arGetSurfaceOrientation(), "an unchanged orientation sends nothing");
            ScreenOrientation other = shown == (int)ScreenOrientation.LandscapeLeft ? ScreenOrientation.Portrait : ScreenOrientation.LandscapeLeft;
            ArTestKit.TurnScreen((int)other);
            player.Update();
            c.Same((int)other, PluginLayer.arGetSurfaceOrientation(), "a change is sent");
            c.Same((int)other, ArRuntime.SurfaceOrientation, "and stored as the kit's surface orientation");
            PluginLayer.arSetSurfaceOrientationIOS(-7);
            player.Update();
            c.Same(-7, PluginLayer.arGetSurfaceOrientation(), "once");
            ArTestKit.TurnScreen(shown);
            return c.Report();
        }

        public static string TheOtherPlatformChecksEveryFrameAfterAChangeThenEverySixtySecond()
        {
            Checks c = new Checks();
            ArOtherPlatformPlayer player = new ArOtherPlatformPlayer();
            player.InitializeOrientation();
            ArRuntime.SurfaceOrientation = -5;
            player.Update(); // frame 0 after the (initial) change: sends
            c.Same((int)Screen.orientation, ArRuntime.SurfaceOrientation, "the first frame sends the orientation");
            // Mark each check by clearing what the kit stored: a check re-sends only a change, so
            // count the frames on which framesSinceSend restarts.
            int checks = 0;
            int lastCheck = -1;
            int[] gaps = new int[4];
            int gapCount = 0;
            for (int frame = 1; frame < 220; ++frame)
            {
                int before = (int)ArTestKit.Field(player, "framesSinceSend");
                player.Update();
                int after = (int)ArTestKit.Field(player, "framesSinceSend");
                if (after == 0 && (before != 0 || frame <= 25))
                {
                    if (lastCheck >= 25 && gapCount < gaps.Length)
                        gaps[gapCount++] = frame - lastCheck;
                    checks++;
                    lastCheck = frame;
                }
            }
            c.True(checks > 25, "frames 0 to 24 after the change check every frame");
            c.Same(62, gaps[0], "from frame 25 the next check comes 62 frames after the previous one");
            c.Same(62, gaps[1], "and again");
            return c.Report();
        }
    }

    public static class ArDrawingCases
    {
        public static string TheLineShaderWritesItsColourWithAPointInEveryLocale()
        {
            Checks c = new Checks();
            CultureInfo previous = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("hu-HU");
            try
            {
                c.Same("0,5", (0.5f).ToString(), "the Hungarian locale writes a comma");
                string source = ArWireframeBehaviour.LineShaderSource(new Color(0.5f, 1, 0.25f, 1));
                c.True(source.Contains("(0.5,1,0.25,1)"), "the shader text has points: " + source);
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = previous;
            }
            GameObject wire = new GameObject("Wire");
            ArWireframeBehaviour behaviour = wire.AddComponent<ArWireframeBehaviour>();
            c.True(behaviour.showLines, "lines shown by default");
            c.True(behaviour.lineColor.Equals(Color.green), "green by default");
            // The engine's serialisation leaves out the fields marked not serialised.
            c.True(typeof(ArWireframeBehaviour).GetField("lineMaterial").IsNotSerialized, "the line material is never stored");
            c.True(!typeof(ArWireframeBehaviour).GetField("lineColor").IsNotSerialized && !typeof(ArWireframeBehaviour).GetField("showLines").IsNotSerialized,
                   "the colour and the switch are");
            behaviour.CreateLineMaterial();
            c.True(behaviour.lineMaterial != null, "the material is made from the text");
            c.Same(61, (int)behaviour.lineMaterial.hideFlags, "hidden and not saved");
            c.Same(61, (int)behaviour.lineMaterial.shader.hideFlags, "its shader too");
            Object.DestroyImmediate(behaviour.lineMaterial.shader);
            Object.DestroyImmediate(behaviour.lineMaterial);
            Object.DestroyImmediate(wire);
            return c.Report();
        }

        public static string TheWireframeDrawsSixVerticesATriangleOnlyIntoTheArCamera()
        {
            Checks c = new Checks();
            ArMainBehaviour main = ArTestKit.MakeArCamera("scripted");
            Camera arCamera = main.GetComponent<Camera>();
            Camera uiCamera = new GameObject("UI Camera").AddComponent<Camera>();
            GameObject model = new GameObject("Model");
            Mesh mesh = new Mesh();
            mesh.vertices = new[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 1, 0), new Vector3(1, 1, 0) };
            mesh.triangles = new[] { 0, 1, 2 };
            model.AddComponent<MeshFilter>().sharedMesh = mesh;
            ArWireframeBehaviour wireframe = model.AddComponent<ArWireframeBehaviour>();
            ArTestKit.TakeImmediateVertexCount();

            ArTestKit.SetCurrentCamera(uiCamera);
            ArTestKit.Send(wireframe, "OnRenderObject");
            c.Same(0, ArTestKit.TakeImmediateVertexCount(), "another camera gets no wireframe");
            c.True(wireframe.lineMaterial == null, "nor is the material made for it");

            ArTestKit.SetCurrentCamera(arCamera);
            wireframe.showLines = false;
            ArTestKit.Send(wireframe, "OnRenderObject");
            c.Same(0, ArTestKit.TakeImmediateVertexCount(), "showLines false draws nothing");
            c.True(wireframe.lineMaterial == null, "and makes no material");

            wireframe.showLines = true;
            ArTestKit.Send(wireframe, "OnRenderObject");
            c.Same(6, ArTestKit.TakeImmediateVertexCount(), "one triangle: three segments, six vertices");
            c.True(wireframe.lineMaterial != null, "the material is made on first use");
            mesh.triangles = new[] { 0, 1, 2, 2, 1, 3 };
            ArTestKit.Send(wireframe, "OnRenderObject");
            c.Same(12, ArTestKit.TakeImmediateVertexCount(), "two triangles: the shared edge drawn twice");

            ArTestKit.SetCurrentCamera(null);
            Object.DestroyImmediate(wireframe.lineMaterial.shader);
            Object.DestroyImmediate(wireframe.lineMaterial);
            Object.DestroyImmediate(mesh);
            Object.DestroyImmediate(model);
            Object.DestroyImmediate(uiCamera.gameObject);
            ArTestKit.Destroy(main);
            return c.Report();
        }

        public static string TheErrorWindowFillsTheScreenWithItsButtonCentredAtTheBottom()
        {
            Checks c = new Checks();
            int[] widths = { 320, 321, 1280 };
            float[] lefts = { 85, 85, 565 };
            for (int i = 0; i < widths.Length; ++i)
            {
                Rect button = ErrorWindowLayout.Button(widths[i], 480);
                c.Same(lefts[i], button.x, widths[i] + " pixels wide: the button's left edge");
                c.Same(420.0f, button.y, "60 above the bottom");
                c.Same(150.0f, button.width, "150 wide");
                c.Same(50.0f, button.height, "50 high");
            }
            Rect label = ErrorWindowLayout.Label(320, 480);
            c.True(label.x == 10 && label.y == 25 && label.width == 300 && label.height == 385, "the label: (10, 25, W - 20, H - 95)");
            return c.Report();
        }

        public static string TurnOffBehavioursRemoveTheirMeshDisplay()
        {
            Checks c = new Checks();
            GameObject plain = new GameObject("Plain");
            plain.AddComponent<MeshFilter>();
            plain.AddComponent<MeshRenderer>();
            plain.AddComponent<ArTurnOffBehaviour>();
            GameObject word = new GameObject("Word");
            word.AddComponent<MeshRenderer>();
            GameObject text = new GameObject("Text");
            text.transform.parent = word.transform;
            GameObject other = new GameObject("Other");
            other.transform.parent = word.transform;
            word.AddComponent<ArTurnOffWordBehaviour>();
            GameObject wordWithoutText = new GameObject("Lonely");
            wordWithoutText.AddComponent<MeshRenderer>();
            wordWithoutText.AddComponent<ArTurnOffWordBehaviour>();
            ArTestKit.RunDelayedDestruction();
            c.True(plain.GetComponent<MeshRenderer>() == null && plain.GetComponent<MeshFilter>() == null, "renderer and filter gone");
            c.True(word.GetComponent<MeshRenderer>() == null, "the word's renderer gone");
            c.True(word.transform.Find("Text") == null, "its text child gone");
            c.True(word.transform.Find("Other") != null, "other children stay");
            c.True(wordWithoutText.GetComponent<MeshRenderer>() == null, "without the text child only the renderer goes");
            Object.DestroyImmediate(plain);
            Object.DestroyImmediate(word);
            Object.DestroyImmediate(wordWithoutText);
            return c.Report();
        }

        public static string SmartTerrainHandsNewPropsAndSurfacesToTheTemplates()
        {
            Checks c = new Checks();
            GameObject terrain = new GameObject("Terrain");
            ReconstructionBehaviour reconstruction = terrain.AddComponent<ReconstructionBehaviour>();
            ArSmartTerrainEventHandler handler = terrain.AddComponent<ArSmartTerrainEventHandler>();
            handler.propTemplate = new GameObject("Prop Template").AddComponent<PropBehaviour>();
            handler.surfaceTemplate = new GameObject("Surface Template").AddComponent<SurfaceBehaviour>();
            ArTestKit.Send(handler, "Start");
            Prop prop = new Prop();
            Surface surface = new Surface();
            reconstruction.ReportPropCreated(prop);
            reconstruction.ReportSurfaceCreated(surface);
            PropBehaviour madeProp = reconstruction.GetPropBehaviour(prop);
            SurfaceBehaviour madeSurface = reconstruction.GetSurfaceBehaviour(surface);
            c.True(madeProp != null && madeProp != handler.propTemplate && madeProp.prop == prop, "a prop behaviour made from the template");
            c.True(madeSurface != null && madeSurface.surface == surface, "a surface behaviour made from the template");
            ArTestKit.Send(handler, "OnDestroy");
            Prop later = new Prop();
            reconstruction.ReportPropCreated(later);
            c.True(reconstruction.GetPropBehaviour(later) == null, "after OnDestroy the callbacks are gone");
            Object.DestroyImmediate(madeProp.gameObject);
            Object.DestroyImmediate(madeSurface.gameObject);
            Object.DestroyImmediate(handler.propTemplate.gameObject);
            Object.DestroyImmediate(handler.surfaceTemplate.gameObject);
            Object.DestroyImmediate(terrain);
            return c.Report();
        }

        public static string MaskOutPutsTheMaskInEverySlot()
        {
            Checks c = new Checks();
            Material mask = new Material(ArWireframeBehaviour.LineShaderSource(Color.red));
            int[] slotCounts = { 1, 3, 0 };
            foreach (int slots in slotCounts)
            {
                GameObject masked = new GameObject("Masked");
                MeshRenderer renderer = masked.AddComponent<MeshRenderer>();
                Material[] materials = new Material[slots];
                for (int i = 0; i < slots; ++i)
                    materials[i] = new Material(mask);
                renderer.sharedMaterials = materials;
                ArMaskOutBehaviour behaviour = masked.AddComponent<ArMaskOutBehaviour>();
                behaviour.maskMaterial = mask;
                ArTestKit.Send(behaviour, "Start");
                Material[] after = renderer.sharedMaterials;
                c.Same(slots, after.Length, slots + " slots kept");
                foreach (Material material in after)
                    c.True(material == mask, slots + " slots: each is the mask");
                foreach (Material material in materials)
                    Object.DestroyImmediate(material);
                Object.DestroyImmediate(masked);
            }
            Object.DestroyImmediate(mask.shader);
            Object.DestroyImmediate(mask);
            return c.Report();
        }
    }
}

namespace OrlenTests.UI
{
    // The AR scene in the running player: the sample's main camera becomes the AR camera on the
    // bundle's image feed and dataset, the sample cube sits on the image target, and what the kit
    // does is logged as it happens.
    public class PlayerArScene : MonoBehaviour
    {
        ImageTargetBehaviour m_Target;
        Camera m_Camera;
        int m_LastStatus = int.MinValue;
        bool m_RendererReported;

        void Awake()
        {
            Camera camera = m_Camera = Object.FindObjectOfType<Camera>();
            camera.clearFlags = CameraClearFlags.Depth;
            GameObject targetObject = new GameObject("Poster");
            m_Target = targetObject.AddComponent<ImageTargetBehaviour>();
            m_Target.trackableName = "Poster";
            targetObject.AddComponent<ArTrackableEventHandler>();
            ArMainBehaviour main = camera.gameObject.AddComponent<ArMainBehaviour>();
            main.feed = "images:ArFeed";
            main.dataSets = new[] { "Posters.xml" };
            GameObject.Find("Cube").AddComponent<ArWireframeBehaviour>();
        }

        void LateUpdate()
        {
            if (!m_RendererReported && PluginLayer.arIsRendererReady() != 0)
            {
                m_RendererReported = true;
                Debug.Log("AR renderer ready");
            }
            if (m_Target.CurrentStatus != m_LastStatus)
            {
                m_LastStatus = m_Target.CurrentStatus;
                Vector3 p = m_Camera.transform.InverseTransformPoint(m_Target.transform.position);
                Debug.Log("Poster status " + m_LastStatus + " in the camera at " + p.x.ToString("F3", CultureInfo.InvariantCulture) + " " +
                          p.y.ToString("F3", CultureInfo.InvariantCulture) + " " + p.z.ToString("F3", CultureInfo.InvariantCulture));
            }
        }
    }
}

namespace OrlenTests.UI
{
    // The AR camera stopped and started again in the running player once the kit's renderer is up:
    // what the renderer says after each, logged.
    public class PlayerArRestartScene : MonoBehaviour
    {
        ArMainBehaviour m_Main;
        bool m_Restarted;

        void Awake()
        {
            Camera camera = Object.FindObjectOfType<Camera>();
            m_Main = camera.gameObject.AddComponent<ArMainBehaviour>();
            m_Main.feed = "images:ArFeed";
            m_Main.dataSets = new[] { "Posters.xml" };
        }

        void LateUpdate()
        {
            if (m_Restarted || PluginLayer.arIsRendererReady() == 0)
                return;
            m_Restarted = true;
            m_Main.StopCamera();
            Debug.Log("AR renderer after the camera's stop: " + PluginLayer.arIsRendererReady());
            m_Main.StartCamera();
            Debug.Log("AR renderer after the camera's start: " + PluginLayer.arIsRendererReady());
        }
    }
}

namespace OrlenTests.UI
{
    // An AR scene whose kit cannot start (a feed naming no source): the start-up error handler's
    // window fills the screen. Quitting is logged by the application.
    public class PlayerArErrorScene : MonoBehaviour
    {
        void Awake()
        {
            Camera camera = Object.FindObjectOfType<Camera>();
            ArMainBehaviour main = camera.gameObject.AddComponent<ArMainBehaviour>();
            main.feed = "webcam";
            new GameObject("Errors").AddComponent<ArInitErrorHandler>();
        }
    }
}
