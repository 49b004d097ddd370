using System.Collections.Generic;
using OrlenEngine;

namespace ArKit
{
    // The camera the kit runs: one object for the application, made on first use.
    public class CameraDevice
    {
        static CameraDevice s_Instance;
        readonly HashSet<int> m_EnabledFormats = new HashSet<int>();

        public static CameraDevice Instance { get { return s_Instance ?? (s_Instance = new CameraDevice()); } }

        public bool SetFlashTorchMode(bool on)
        {
            bool done = PluginLayer.cameraDeviceSetFlashTorchMode(on ? 1 : 0) == 1;
            Debug.Log("Toggle torch " + (on ? "on" : "off") + " " + (done ? "succeeded" : "failed"));
            return done;
        }

        public bool SetFocusMode(int mode)
        {
            return PluginLayer.cameraDeviceSetFocusMode(mode) == 1;
        }

        // Keeps a camera image of each enabled format; enabling one twice asks the kit once.
        public bool SetFrameFormat(int format, bool enabled)
        {
            if (enabled)
            {
                if (m_EnabledFormats.Contains(format))
                    return true;
                if (PluginLayer.arSetFrameFormat(format, 1) == 0)
                {
                    Debug.LogError("Failed to set frame format");
                    return false;
                }
                m_EnabledFormats.Add(format);
                return true;
            }
            if (!m_EnabledFormats.Contains(format))
                return true;
            m_EnabledFormats.Remove(format);
            return PluginLayer.arSetFrameFormat(format, 0) == 1;
        }

        public bool IsFrameFormatEnabled(int format) { return m_EnabledFormats.Contains(format); }

        // Forgets the formats when the kit shuts down.
        internal void Reset() { m_EnabledFormats.Clear(); }
    }
}
