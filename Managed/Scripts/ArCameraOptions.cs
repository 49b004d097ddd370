using ArKit;
using OrlenEngine;

// Sets the AR camera's torch, focus mode and an extra frame format once the kit has started it.
public class ArCameraOptions : MonoBehaviour
{
    [FieldTooltip("Set flashlight on start?")]
    public bool flashOnStart;
    [FieldTooltip("What kind focus mode?")]
    public int focusMode;
    [FieldTooltip("What is pixel format the AR camera?")]
    public int pixelFormat;
    bool applied;

    void Start()
    {
        ArMainBehaviour main = (ArMainBehaviour)Object.FindObjectOfType(typeof(ArMainBehaviour));
        if (main)
            main.RegisterArStartedCallback(OnArStarted);
    }

    void OnArStarted()
    {
        if (applied)
            return;
        CameraDevice.Instance.SetFlashTorchMode(flashOnStart);
        CameraDevice.Instance.SetFocusMode(focusMode);
        if (pixelFormat != 0)
            CameraDevice.Instance.SetFrameFormat(pixelFormat, true);
        applied = true;
    }

    // For a UI button in the scene data.
    public void ToggleFlash()
    {
        flashOnStart = !flashOnStart;
        CameraDevice.Instance.SetFlashTorchMode(flashOnStart);
    }
}
