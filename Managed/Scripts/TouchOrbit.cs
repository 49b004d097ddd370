using OrlenEngine;

// One finger inspects the model: a horizontal drag turns this object about its up axis, a vertical
// drag swings the main camera around it. Only touch 0 counts; the steps scale with the finger's
// movement across the screen and with the frame time, without limits.
public class TouchOrbit : MonoBehaviour
{
    public float yawSpeed;
    public float pitchSpeed;
    float yawStep;
    float pitchStep;

    public TouchOrbit()
    {
        yawSpeed = 30000.0f;
        pitchSpeed = -15000.0f;
    }

    public float YawStep { get { return yawStep; } }
    public float PitchStep { get { return pitchStep; } }

    void Update()
    {
        if (Input.touchCount == 0)
            return;
        Vector2 moved = Input.GetTouch(0).deltaPosition;
        yawStep = moved.x / (float)Screen.width;
        yawStep *= yawSpeed * Time.deltaTime;
        pitchStep = moved.y / (float)Screen.height;
        pitchStep *= pitchSpeed * Time.deltaTime;
        transform.Rotate(Vector3.up * yawStep);
        Camera.main.transform.RotateAround(transform.position, transform.right, pitchStep);
    }
}
