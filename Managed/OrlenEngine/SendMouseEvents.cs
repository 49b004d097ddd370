namespace OrlenEngine
{
    // Turns the pointer into messages to the scene objects under it: once a frame each camera is asked
    // for the object under the pointer in three channels (GUI elements, 3D colliders, 2D colliders),
    // and presses, releases, clicks, drags, enters, hovers and leaves are sent to what it found.
    internal class SendMouseEvents
    {
        struct PointerHit
        {
            public GameObject target;
            public Camera camera;

            public PointerHit(GameObject target, Camera camera)
            {
                this.target = target;
                this.camera = camera;
            }

            // A destroyed object counts as none.
            public bool IsValid() { return target != null && camera != null; }

            public static bool SameAs(PointerHit a, PointerHit b) { return a.target == b.target && a.camera == b.camera; }

            public void Send(string message) { target.SendMessage(message, null, SendMessageOptions.DontRequireReceiver); }
        }

        const int kGUIChannel = 0;
        const int kPhysicsChannel = 1;
        const int kPhysics2DChannel = 2;
        const int kChannelCount = 3;

        // Set when the immediate-mode GUI used the pointer event; that frame nothing is under the pointer.
        static bool mouseUsedByGUI;
        static PointerHit[] lastHits;
        static PointerHit[] pressedHits;
        static PointerHit[] currentHits;
        static Camera[] cameraBuffer;

        static SendMouseEvents()
        {
            mouseUsedByGUI = false;
            lastHits = new PointerHit[kChannelCount];
            pressedHits = new PointerHit[kChannelCount];
            currentHits = new PointerHit[kChannelCount];
            cameraBuffer = null;
        }

        static void SetMouseMoved() { mouseUsedByGUI = true; }

        // Called by the player loop before the scripts' Update when the build sends mouse events to
        // scene objects; the engine skips cameras that render into textures (skipRTCameras 1).
        static void DoSendMouseEvents(int skipRTCameras)
        {
            Vector3 mousePosition = Input.mousePosition;
            int cameraCount = Camera.allCamerasCount;
            if (cameraBuffer == null || cameraBuffer.Length != cameraCount)
                cameraBuffer = new Camera[cameraCount];
            Camera.GetAllCameras(cameraBuffer);

            for (int i = 0; i < kChannelCount; ++i)
                currentHits[i] = new PointerHit();

            if (!mouseUsedByGUI)
            {
                foreach (Camera camera in cameraBuffer)
                    FindHits(camera, mousePosition, skipRTCameras != 0);
            }

            for (int i = 0; i < kChannelCount; ++i)
                SendHitEvents(i, currentHits[i]);
            mouseUsedByGUI = false;
        }

        // Fills the channels with what lies under the pointer for one camera; a later camera overrides
        // an earlier one's hits, and keeps an earlier 3D or 2D hit only when it misses without clearing
        // the screen (it draws over the earlier camera's picture without hiding it).
        static void FindHits(Camera camera, Vector3 mousePosition, bool skipRTCameras)
        {
            if (camera == null || (skipRTCameras && camera.targetTexture != null))
                return;
            if (!camera.pixelRect.Contains(mousePosition))
                return;

            GUILayer layer = camera.GetComponent<GUILayer>();
            if (layer != null)
            {
                GUIElement element = layer.HitTest(mousePosition);
                currentHits[kGUIChannel] = element != null ? new PointerHit(element.gameObject, camera) : new PointerHit();
            }

            if (camera.eventMask == 0)
                return;

            Ray ray = camera.ScreenPointToRay(mousePosition);
            float directionZ = ray.direction.z;
            float distance = Mathf.Approximately(0.0f, directionZ)
                ? float.PositiveInfinity
                : Mathf.Abs((camera.farClipPlane - camera.nearClipPlane) / directionZ);
            int layerMask = camera.cullingMask & camera.eventMask;
            bool clearsScreen = camera.clearFlags == CameraClearFlags.Skybox || camera.clearFlags == CameraClearFlags.SolidColor;

            GameObject hit3D = camera.RaycastTry(ray, distance, layerMask);
            if (hit3D != null)
                currentHits[kPhysicsChannel] = new PointerHit(hit3D, camera);
            else if (clearsScreen)
                currentHits[kPhysicsChannel] = new PointerHit();

            GameObject hit2D = camera.RaycastTry2D(ray, distance, layerMask);
            if (hit2D != null)
                currentHits[kPhysics2DChannel] = new PointerHit(hit2D, camera);
            else if (clearsScreen)
                currentHits[kPhysics2DChannel] = new PointerHit();
        }

        static void SendHitEvents(int channel, PointerHit hit)
        {
            bool down = Input.GetMouseButtonDown(0);
            bool held = Input.GetMouseButton(0);

            if (down)
            {
                if (hit.IsValid())
                {
                    pressedHits[channel] = hit;
                    hit.Send("OnMousePressed");
                }
            }
            else if (!held)
            {
                if (pressedHits[channel].IsValid())
                {
                    if (PointerHit.SameAs(hit, pressedHits[channel]))
                        pressedHits[channel].Send("OnMouseClicked");
                    pressedHits[channel].Send("OnMouseReleased");
                    pressedHits[channel] = new PointerHit();
                }
            }
            else if (pressedHits[channel].IsValid())
            {
                pressedHits[channel].Send("OnMouseDragged");
            }

            if (PointerHit.SameAs(hit, lastHits[channel]))
            {
                if (hit.IsValid())
                    hit.Send("OnMouseHovered");
            }
            else
            {
                if (lastHits[channel].IsValid())
                    lastHits[channel].Send("OnMouseLeft");
                if (hit.IsValid())
                {
                    hit.Send("OnMouseEntered");
                    hit.Send("OnMouseHovered");
                }
            }
            lastHits[channel] = hit;
        }
    }
}
