// Case tables of the scripting API's application, logging, display, asset-bundle, system
// information, yield-instruction and unhandled-exception classes, run by the script bindings'
// tests: each table returns its failed cases, one a line, so an empty text means every case held.
using System;
using System.Reflection;
using System.Threading;
using OrlenEngine;
using OrlenEngine.Advertisements;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.Api
{
    public static class ServiceCases
    {
        const BindingFlags kStatics = BindingFlags.Static | BindingFlags.NonPublic | BindingFlags.Public;

        static IntPtr NativeDisplay(Display display)
        {
            return (IntPtr)typeof(Display).GetField("nativeDisplay", BindingFlags.Instance | BindingFlags.NonPublic).GetValue(display);
        }

        static object CallStatic(Type type, string name, params object[] arguments)
        {
            return type.GetMethod(name, kStatics).Invoke(null, arguments);
        }

        // Logs, in order: "log", "warning", "error", "Null", "Null".
        public static string LoggingAndApplication()
        {
            Checks c = new Checks();
            Debug.Log("log");
            Debug.LogWarning("warning");
            Debug.LogError("error");
            Debug.Log(null);
            Debug.LogError(null);
            c.Same("NullReferenceException", Catch.Of(() => Debug.LogWarning(null)).Split(':')[0], "LogWarning of null");
            c.Same("NullReferenceException", Catch.Of(() => Debug.LogError(null, null)).Split(':')[0], "LogError of null with a context");
            c.Same(8, Application.platform, "the platform number");
            c.True(Application.isMobilePlatform, "this platform is mobile");
            c.True(Application.isPlaying && !Application.isEditor, "a playing player");
            c.True(Application.dataPath.EndsWith("/Data"), "the data path ends in Data: " + Application.dataPath);
            c.True(Application.orlenVersion.Length > 0, "a version");
            c.True(!OrlenAdsInternal.CanShowAds("zone") && !OrlenAdsInternal.Show("zone", "reward", "{}"), "no adverts");
            return c.Report();
        }

        public static string LoadUnknownLevel() { return Application.LoadLevelAsync("NoSuchScene") == null ? "" : "an operation"; }

        // The main-thread handler runs only for main-thread entries, always before the any-thread one.
        public static string LogCallbacks()
        {
            Checks c = new Checks();
            string seen = "";
            FieldInfo main = typeof(Application).GetField("mainThreadLogHandler", kStatics);
            FieldInfo any = typeof(Application).GetField("anyThreadLogHandler", kStatics);
            main.SetValue(null, (Application.LogCallback)((m, s, t) => seen += "main:" + m + ":" + (int)t + ";"));
            any.SetValue(null, (Application.LogCallback)((m, s, t) => seen += "any:" + m + ";"));
            CallStatic(typeof(Application), "CallLogCallback", "a", "", LogType.Warning, true);
            CallStatic(typeof(Application), "CallLogCallback", "b", "", LogType.Log, false);
            main.SetValue(null, null);
            any.SetValue(null, null);
            c.Same("main:a:2;any:a;any:b;", seen, "handlers in order");
            return c.Report();
        }

        // Handlers set from outside Application, as a script would: what they heard until StopListening.
        static string s_Heard = "";

        public static void ListenToLog()
        {
            s_Heard = "";
            typeof(Application).GetField("mainThreadLogHandler", kStatics)
                .SetValue(null, (Application.LogCallback)((m, s, t) => s_Heard += "main:" + m + ":" + (int)t + ";"));
            typeof(Application).GetField("anyThreadLogHandler", kStatics)
                .SetValue(null, (Application.LogCallback)((m, s, t) => s_Heard += "any:" + m + ";"));
        }

        public static string StopListening()
        {
            typeof(Application).GetField("mainThreadLogHandler", kStatics).SetValue(null, null);
            typeof(Application).GetField("anyThreadLogHandler", kStatics).SetValue(null, null);
            return s_Heard;
        }

        public static string Displays()
        {
            Checks c = new Checks();
            c.True(Display.main != null && NativeDisplay(Display.main) == IntPtr.Zero, "the first display has no native display");
            c.Same(0, Display.main.systemWidth + Display.main.renderingHeight, "no shell: no extent");
            Vector3 relative = Display.RelativeMouseAt(new Vector3(10.7f, 20.2f, 0.0f));
            c.True(relative.x == 0 && relative.y == 0 && relative.z == 0, "relative mouse position");
            int fired = 0;
            Display.DisplaysUpdatedDelegate count = () => ++fired;
            Display.onDisplaysUpdated += count;
            CallStatic(typeof(Display), "FireDisplaysUpdated");
            Display.onDisplaysUpdated -= count;
            CallStatic(typeof(Display), "FireDisplaysUpdated");
            c.Same(1, fired, "the event fires while subscribed");
            Display before = Display.main;
            CallStatic(typeof(Display), "RecreateDisplayList", (object)new IntPtr[] { new IntPtr(16), new IntPtr(32) });
            c.True(Display.displays.Length == 2 && NativeDisplay(Display.main) == new IntPtr(16), "the new list");
            string empty = Catch.Of(() => CallStatic(typeof(Display), "RecreateDisplayList", (object)new IntPtr[0]));
            c.True(empty.Contains("IndexOutOfRangeException") || empty.StartsWith("TargetInvocationException"), "an empty list: " + empty);
            c.Same(0, Display.displays.Length, "the empty list was stored");
            CallStatic(typeof(Display), "RecreateDisplayList", (object)new IntPtr[] { IntPtr.Zero });
            c.True(Display.main != before, "a new main display");
            return c.Report();
        }

        static string Inner(Action action)
        {
            try
            {
                action();
            }
            catch (TargetInvocationException e)
            {
                return e.InnerException.GetType().Name + ": " + e.InnerException.Message;
            }
            catch (Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
            return "nothing";
        }

        public static string BundlesRequestsAndYields()
        {
            Checks c = new Checks();
            AssetBundle bundle = new AssetBundle();
            c.True(Catch.Of(() => bundle.LoadAsset(null, null)).StartsWith("ArgumentNullException") &&
                   Catch.Of(() => bundle.LoadAsset(null, null)).Contains("name"), "a null name comes first");
            c.True(Catch.Of(() => bundle.LoadAsset("", null)).StartsWith("ArgumentException: "), "an empty name before a null type");
            c.True(Catch.Of(() => bundle.LoadAsset("x", null)).Contains("type"), "a null type");
            c.Same("NullReferenceException: ", Catch.Of(() => bundle.LoadAsset("x", typeof(Object))), "a bundle without native object");
            c.Same("NullReferenceException: ", Catch.Of(() => bundle.LoadAssetWithSubAssets("", typeof(Object))), "all assets of it");
            AssetBundleRequest request = new AssetBundleRequest();
            c.Same("NullReferenceException", Catch.Of(() => { Object o = request.asset; }).Split(':')[0], "a request without bundle");

            AssetBundleCreateRequest create = new AssetBundleCreateRequest();
            c.True(create.assetBundle == null, "no operation: no bundle");
            c.Same("NullReferenceException: GetRef", Inner(() => typeof(AssetBundleCreateRequest).GetMethod("DisableCompatibilityChecks", BindingFlags.Instance | BindingFlags.NonPublic).Invoke(create, null)), "no operation to change");
            AsyncOperation operation = new AsyncOperation();
            c.Same("NullReferenceException: GetRef", Catch.Of(() => { bool done = operation.isDone; }), "isDone without operation");
            c.Same("NullReferenceException: GetRef", Catch.Of(() => { float p = operation.progress; }), "progress without operation");
            c.Same("NullReferenceException: GetRef",
                   Inner(() => typeof(AsyncOperation).GetMethod("InternalDestroy", BindingFlags.Instance | BindingFlags.NonPublic).Invoke(operation, null)),
                   "InternalDestroy without operation");

            c.Same(-1.5f, (float)typeof(WaitForSeconds).GetField("m_Seconds", BindingFlags.Instance | BindingFlags.NonPublic).GetValue(new WaitForSeconds(-1.5f)),
                   "seconds stored unchanged");
            c.True(new WaitForFixedUpdate() is YieldInstruction && new WaitForEndOfFrame() is YieldInstruction, "yield instructions");
            c.True(operation is YieldInstruction, "an operation can be yielded");
            c.Same(-1, Shader.PropertyToID(null), "the ID of no name");
            c.Same(0, SortingLayer.GetLayerValueFromID(0), "the default layer's ID");
            return c.Report();
        }

        // "a:b:c:..." of the capability answers, then the format answers 0 to 21, then the two refusals.
        public static string SystemInformation()
        {
            string text = SystemInfo.graphicsShaderLevel + ":" + SystemInfo.supportsRenderTextures + ":" + SystemInfo.supportsImageEffects + ":" +
                          SystemInfo.supports3DTextures + ":" + SystemInfo.supportsComputeShaders + ":";
            for (int format = 0; format < 22; ++format)
                text += SystemInfo.SupportsRenderTextureFormat(format) ? "1" : "0";
            text += ":" + Catch.Of(() => SystemInfo.SupportsRenderTextureFormat(22)) + ":" + Catch.Of(() => SystemInfo.SupportsRenderTextureFormat(-1));
            return text;
        }

        // Made with the managed constructor: bound after the warning.
        public static string ScriptDataObjects()
        {
            Checks c = new Checks();
            ServiceDataObject made = new ServiceDataObject();
            c.True(made.GetInstanceID() != 0 && made, "a constructed data object is an engine object");
            ServiceDataObject created = ScriptableObject.CreateInstance<ServiceDataObject>();
            c.True(created != null && created.GetInstanceID() != made.GetInstanceID(), "CreateInstance makes another");
            c.True(ScriptableObject.CreateInstance(typeof(string)) == null, "a type that is no script");
            Object.DestroyImmediate(made);
            Object.DestroyImmediate(created);
            return c.Report();
        }

        static object HandlerArguments(object exception)
        {
            return new UnhandledExceptionEventArgs(exception, false);
        }

        static void HandleUnhandled(object exception)
        {
            Type handler = typeof(Application).Assembly.GetType("OrlenEngine.UnhandledExceptionHandler");
            CallStatic(handler, "HandleUnhandledException", null, HandlerArguments(exception));
        }

        static Exception TwoDeepChain()
        {
            return new InvalidOperationException("outer", new ArgumentException("middle", new FormatException("innermost")));
        }

        // On a worker thread: the chain is logged and the thread goes on; so does an object that is no
        // exception, which logs nothing.
        public static string UnhandledOnWorker()
        {
            string failure = "";
            Thread worker = new Thread(() =>
            {
                try
                {
                    HandleUnhandled(TwoDeepChain());
                    HandleUnhandled("not an exception");
                }
                catch (Exception e)
                {
                    failure = e.ToString();
                }
            });
            worker.Start();
            worker.Join();
            return failure;
        }

        public static void UnhandledOnMain() { HandleUnhandled(TwoDeepChain()); }
    }

    public class ServiceDataObject : ScriptableObject
    {
    }
}
