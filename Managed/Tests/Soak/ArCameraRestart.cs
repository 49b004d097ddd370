using System.Collections;
using ArKit;
using OrlenEngine;

namespace Soak
{
    // The AR session stopped and started: the scene's AR behaviour disabled (the camera, the
    // trackers and the kit's renderer stop) and enabled again, then tracking and drawing the camera
    // image for a few frames.
    public class ArCameraRestart : SoakBehaviour
    {
        public const int StoppedFrames = 2;
        public const int RunningFrames = 5;

        ArBehaviourBase m_Ar;

        void Start()
        {
            m_Ar = SoakScene.Find<ArBehaviourBase>(this, "AR Camera");
        }

        protected override IEnumerator Repetition(int index)
        {
            if (m_Ar == null)
                yield break;
            m_Ar.enabled = false;
            for (int frame = 0; frame < StoppedFrames; ++frame)
                yield return null;
            if (m_Ar.HasStarted || PluginLayer.arIsRendererReady() != 0)
                Debug.LogError("ArCameraRestart: the AR session kept running while its behaviour was disabled");
            m_Ar.enabled = true;
            for (int frame = 0; frame < RunningFrames; ++frame)
                yield return null;
            if (!m_Ar.HasStarted || PluginLayer.arIsRendererReady() == 0)
                Debug.LogError("ArCameraRestart: the AR session did not start again with its behaviour");
        }
    }
}
