namespace OrlenEngine
{
    internal class SendMouseEvents
    {
        // Called by the player loop before the scripts' Update when the build sends mouse events to
        // scene objects. Without cameras and raycasts there are no objects under the pointer yet.
        static void DoSendMouseEvents(int skipRTCameras)
        {
        }
    }
}
