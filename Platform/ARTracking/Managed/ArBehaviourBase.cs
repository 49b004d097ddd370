using System;
using System.Collections.Generic;
using System.IO;
using OrlenEngine;

namespace ArKit
{
    // The kit's main AR behaviour, on the AR camera: it starts the kit, the camera and the trackers,
    // takes each frame's tracking state into the scene's trackables and draws the camera image
    // behind the scene. Scenes derive their own (Awake is theirs; the kit starts in Start).
    // The frame's tracking state is taken once a frame, by its own Update or by the first script
    // that asks a trackable for its status before that, so every script's Update sees this frame's
    // state whatever order the scripts run in.
    public class ArBehaviourBase : MonoBehaviour
    {
        // The camera feed ("images:<folder>", "video:<path>", "camera:<index>", "scripted"); relative
        // folders and paths are taken from the player's data folder.
        public string feed = "camera:0";
        public float cameraFieldOfView = 50.0f;
        public string[] dataSets = new string[0];
        public float nearClipPlane = 0.05f;
        public float farClipPlane = 100.0f;

        static ArBehaviourBase s_Current;
        IPlatformPlayer m_Player = new NullPlatformPlayer();
        readonly List<Action> m_StartedCallbacks = new List<Action>();
        readonly List<Action<int>> m_InitErrorCallbacks = new List<Action<int>>();
        int m_InitError;
        bool m_KitStarted;
        bool m_Started;
        int m_TrackedFrame = -1;
        readonly List<ImageTargetBehaviour> m_TargetsById = new List<ImageTargetBehaviour>();
        int[] m_Ids = new int[0];
        int[] m_Statuses = new int[0];
        float[] m_Poses = new float[0];
        readonly float[] m_Projection = new float[16];

        // The scene's main AR behaviour while one is awake.
        public static ArBehaviourBase Current { get { return s_Current ? s_Current : (s_Current = FindObjectOfType<ArBehaviourBase>()); } }
        public bool HasStarted { get { return m_Started; } }
        public int InitError { get { return m_InitError; } }
        public IPlatformPlayer PlatformPlayer { get { return m_Player; } }

        public void SetPlatformPlayer(IPlatformPlayer player)
        {
            m_Player = player ?? new NullPlatformPlayer();
        }

        // Called each time the kit has started the camera and the trackers.
        public void RegisterArStartedCallback(Action callback)
        {
            if (callback == null)
                return;
            m_StartedCallbacks.Add(callback);
            if (m_Started)
                callback();
        }

        public bool UnregisterArStartedCallback(Action callback) { return m_StartedCallbacks.Remove(callback); }

        // Called with the start-up error code; at once when start-up has failed already.
        public void RegisterArInitErrorCallback(Action<int> callback)
        {
            if (callback == null)
                return;
            m_InitErrorCallbacks.Add(callback);
            if (m_InitError != 0)
                callback(m_InitError);
        }

        public bool UnregisterArInitErrorCallback(Action<int> callback) { return m_InitErrorCallbacks.Remove(callback); }

        void Start()
        {
            s_Current = this;
            m_Player.InitializeOrientation();
            int code = StartKit();
            if (code != 0)
            {
                Debug.LogError("AR start-up failed (" + code + "): " + PluginLayer.GetLastError());
                ReportInitError(code);
                return;
            }
            m_KitStarted = true;
            StartCamera();
        }

        // The component disabled stops the AR session (the camera, the trackers and the kit's
        // renderer), enabled again starts it; before Start has started the kit, Start does.
        void OnEnable()
        {
            if (m_KitStarted && !m_Started)
                StartCamera();
        }

        void OnDisable()
        {
            if (m_Started)
                StopCamera();
        }

        // Starts the camera and the trackers again after StopCamera; the started callbacks run again.
        public void StartCamera()
        {
            if (PluginLayer.arIsInitialized() == 0)
                return;
            PluginLayer.arStartCamera();
            PluginLayer.arStartTracker();
            m_Player.ReinitializeSurface();
            m_Started = true;
            foreach (Action callback in m_StartedCallbacks.ToArray())
                callback();
        }

        // The renderer's GL objects go with the camera, deleted where the graphics device runs (the
        // render event's thread); StartCamera sets it up again.
        public void StopCamera()
        {
            PluginLayer.arStopTracker();
            PluginLayer.arStopCamera();
            GL.IssuePluginEvent(RenderEvents.ReleaseRenderer);
            m_Started = false;
        }

        int StartKit()
        {
            if (PluginLayer.ConfigureFeed(ResolveFeed(feed)) == 0)
                return PluginLayer.arInitialize();
            PluginLayer.arSetCameraFieldOfView(cameraFieldOfView);
            int code = PluginLayer.arInitialize();
            if (code != 0)
                return code;
            foreach (string dataSet in dataSets)
            {
                int handle = PluginLayer.LoadDataSet(ResolvePath(dataSet));
                if (handle < 0)
                    return handle;
                PluginLayer.arActivateDataSet(handle);
            }
            BindTargets();
            if (m_TargetsById.Count == 0)
                Debug.LogWarning("The AR scene has no image target of its datasets");
            return 0;
        }

        void ReportInitError(int code)
        {
            m_InitError = code;
            foreach (Action<int> callback in m_InitErrorCallbacks.ToArray())
                callback(code);
        }

        static string ResolvePath(string path)
        {
            if (string.IsNullOrEmpty(path) || Path.IsPathRooted(path))
                return path;
            return Path.Combine(Application.dataPath, path);
        }

        static string ResolveFeed(string spec)
        {
            int colon = spec != null ? spec.IndexOf(':') : -1;
            if (colon < 0)
                return spec;
            string kind = spec.Substring(0, colon);
            if (kind != "images" && kind != "video")
                return spec;
            return kind + ":" + ResolvePath(spec.Substring(colon + 1));
        }

        // The kit's targets by id, matched to the scene's image targets by name.
        void BindTargets()
        {
            m_TargetsById.Clear();
            ImageTargetBehaviour[] scene = FindObjectsOfType<ImageTargetBehaviour>();
            int count = PluginLayer.arGetTargetCount();
            float[] size = new float[2];
            for (int id = 0; id < count; ++id)
            {
                string name = PluginLayer.GetTargetName(id);
                ImageTargetBehaviour bound = null;
                foreach (ImageTargetBehaviour target in scene)
                    if (target.TrackableName == name)
                        bound = target;
                if (bound != null && PluginLayer.GetTargetSize(id, size))
                    bound.size = new Vector2(size[0], size[1]);
                m_TargetsById.Add(bound);
            }
            m_Ids = new int[count];
            m_Statuses = new int[count];
            m_Poses = new float[count * 12];
        }

        void Update()
        {
            m_Player.Update();
            UpdateTrackablesForThisFrame();
        }

        // The feed's next frame tracked and each target's status and pose written, once a frame.
        // The kit is one camera: with several AR behaviours the first to ask in a frame advances
        // it and the others read that frame's states.
        public void UpdateTrackablesForThisFrame()
        {
            if (!m_Started || m_TrackedFrame == Time.frameCount)
                return;
            m_TrackedFrame = Time.frameCount;
            int count = PluginLayer.UpdateQueryState(m_TrackedFrame, m_Ids, m_Statuses, m_Poses);
            ApplyProjection();
            for (int i = 0; i < count && i < m_Ids.Length; ++i)
            {
                int id = m_Ids[i];
                ImageTargetBehaviour target = id >= 0 && id < m_TargetsById.Count ? m_TargetsById[id] : null;
                if (target == null)
                    continue;
                if (TrackableFound(m_Statuses[i]))
                    PlaceTarget(target, i);
                target.OnTrackerUpdate(m_Statuses[i]);
            }
        }

        static bool TrackableFound(int status)
        {
            return status == TrackingStatus.Detected || status == TrackingStatus.Tracked || status == TrackingStatus.ExtendedTracked;
        }

        void ApplyProjection()
        {
            Camera camera = GetComponent<Camera>();
            if (camera == null)
                return;
            PluginLayer.GetProjectionMatrix(nearClipPlane, farClipPlane, m_Projection);
            if (m_Projection[15] == 0.0f && m_Projection[11] == 0.0f)
                return; // no frame yet
            Matrix4x4 projection = new Matrix4x4();
            for (int column = 0; column < 4; ++column)
                for (int row = 0; row < 4; ++row)
                    projection[row, column] = m_Projection[column * 4 + row];
            camera.projectionMatrix = projection;
        }

        // The kit's pose (camera frame x right, y down, z forward; the print's x along its rows, y
        // down its columns, z into it) as the target's world pose: the print lies in the target's
        // x–z plane with y out of it, the camera looks along its own z with y up.
        void PlaceTarget(ImageTargetBehaviour target, int index)
        {
            int p = index * 12;
            // Columns of R_e = diag(1, −1, 1) · R · [[1, 0, 0], [0, 0, −1], [0, −1, 0]] (its first
            // column, the target's right, follows from the other two).
            Vector3 up = new Vector3(-m_Poses[p + 2], m_Poses[p + 6], -m_Poses[p + 10]);
            Vector3 forward = new Vector3(-m_Poses[p + 1], m_Poses[p + 5], -m_Poses[p + 9]);
            Vector3 position = new Vector3(m_Poses[p + 3], -m_Poses[p + 7], m_Poses[p + 11]);
            Transform cameraTransform = transform;
            target.transform.position = cameraTransform.TransformPoint(position);
            target.transform.rotation = cameraTransform.rotation * Quaternion.LookRotation(forward, up);
        }

        // The camera image behind everything this camera draws.
        void OnPreRender()
        {
            if (m_Started)
                GL.IssuePluginEvent(RenderEvents.DrawBackground);
        }

        void OnDestroy()
        {
            if (s_Current == this)
                s_Current = null;
            if (PluginLayer.arIsInitialized() != 0)
            {
                if (m_Started)
                    StopCamera();
                PluginLayer.arDeinitialize();
                CameraDevice.Instance.Reset();
            }
        }
    }
}
