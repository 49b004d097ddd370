using System.Globalization;
using ArKit;
using OrlenEngine;

// Draws the edges of the object's mesh as lines, only into the AR camera's images.
public class ArWireframeBehaviour : MonoBehaviour
{
    // The line shader's source around the colour's four channels: the colour is the default of
    // its "_Color" property, which the program draws every line in, unlit and without depth writes.
    const string ShaderHead = "Shader \"Hidden/ArWireframeLines\" { Properties { _Color (\"Line colour\", Color) = (";
    const string ShaderSeparator = ",";
    const string ShaderTail = ") } SubShader { Pass { ZWrite Off Cull Off Program \"vp\" { SubProgram { \"" + LineProgram +
                              "\" } } Program \"fp\" { SubProgram { \"" + LineProgram + "\" } } } } }";
    const string LineProgram = "!!GLES#ifdef VERTEX\n" +
                               "uniform highp mat4 glstate_matrix_mvp;\n" +
                               "attribute highp vec4 _glesVertex;\n" +
                               "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n" +
                               "#endif\n" +
                               "#ifdef FRAGMENT\n" +
                               "precision mediump float;\n" +
                               "uniform lowp vec4 _Color;\n" +
                               "void main() { gl_FragColor = _Color; }\n" +
                               "#endif\n";

    // Made on the first draw from the line colour; never stored with the behaviour.
    [System.NonSerialized]
    public Material lineMaterial;
    public bool showLines;
    public Color lineColor;

    public ArWireframeBehaviour()
    {
        showLines = true;
        lineColor = Color.green;
    }

    // The channels are written with a point as the decimal mark whatever the locale, as the shader
    // text needs.
    public static string LineShaderSource(Color color)
    {
        CultureInfo invariant = CultureInfo.InvariantCulture;
        return ShaderHead + color.r.ToString(invariant) + ShaderSeparator + color.g.ToString(invariant) + ShaderSeparator +
               color.b.ToString(invariant) + ShaderSeparator + color.a.ToString(invariant) + ShaderTail;
    }

    public void CreateLineMaterial()
    {
        lineMaterial = new Material(LineShaderSource(lineColor));
        lineMaterial.hideFlags = (HideFlags)61;
        lineMaterial.shader.hideFlags = (HideFlags)61;
    }

    void OnRenderObject()
    {
        Camera[] cameras = ArRuntime.ArCamera.gameObject.GetComponentsInChildren<Camera>();
        bool rendersIntoArCamera = false;
        foreach (Camera camera in cameras)
            if (camera == Camera.current)
                rendersIntoArCamera = true;
        if (!rendersIntoArCamera || !showLines)
            return;
        MeshFilter filter = GetComponent<MeshFilter>();
        if (!filter)
            return;
        if (!lineMaterial)
            CreateLineMaterial();
        Mesh mesh = filter.sharedMesh;
        Vector3[] vertices = mesh.vertices;
        int[] triangles = mesh.triangles;
        GL.PushMatrix();
        GL.MultMatrix(transform.localToWorldMatrix);
        lineMaterial.SetPass(0);
        GL.Begin(GL.LINES);
        for (int i = 0; i + 2 < triangles.Length; i += 3)
        {
            Vector3 a = vertices[triangles[i]];
            Vector3 b = vertices[triangles[i + 1]];
            Vector3 c = vertices[triangles[i + 2]];
            GL.Vertex(a);
            GL.Vertex(b);
            GL.Vertex(b);
            GL.Vertex(c);
            GL.Vertex(c);
            GL.Vertex(a);
        }
        GL.End();
        GL.PopMatrix();
    }

    void OnDrawGizmos()
    {
        if (!showLines || !enabled)
            return;
        MeshFilter filter = GetComponent<MeshFilter>();
        if (!filter)
            return;
        Gizmos.matrix = Matrix4x4.TRS(transform.position, transform.rotation, transform.lossyScale);
        Gizmos.color = lineColor;
        Mesh mesh = filter.sharedMesh;
        Vector3[] vertices = mesh.vertices;
        int[] triangles = mesh.triangles;
        for (int i = 0; i + 2 < triangles.Length; i += 3)
        {
            Vector3 a = vertices[triangles[i]];
            Vector3 b = vertices[triangles[i + 1]];
            Vector3 c = vertices[triangles[i + 2]];
            Gizmos.DrawLine(a, b);
            Gizmos.DrawLine(b, c);
            Gizmos.DrawLine(c, a);
        }
    }
}

// Replaces every material of its renderer by one mask material.
public class ArMaskOutBehaviour : MonoBehaviour
{
    public Material maskMaterial;

    void Start()
    {
        if (!ArRuntime.IsEnabled)
            return;
        Renderer renderer = GetComponent<Renderer>();
        int count = renderer.materials.Length;
        if (count == 1)
        {
            renderer.sharedMaterial = maskMaterial;
            return;
        }
        Material[] masks = new Material[count];
        for (int i = 0; i < count; ++i)
            masks[i] = maskMaterial;
        renderer.sharedMaterials = masks;
    }
}

// Removes its object's own mesh display when the kit is enabled.
public class ArTurnOffBehaviour : MonoBehaviour
{
    void Awake()
    {
        if (!ArRuntime.IsEnabled)
            return;
        Destroy(GetComponent<MeshRenderer>());
        Destroy(GetComponent<MeshFilter>());
    }
}

// Removes its object's mesh renderer and its text child when the kit is enabled.
public class ArTurnOffWordBehaviour : MonoBehaviour
{
    void Awake()
    {
        if (!ArRuntime.IsEnabled)
            return;
        Destroy(GetComponent<MeshRenderer>());
        Transform text = transform.Find(OrlenEngine.UI.StandardControlFactory.kTextObjectName);
        if (text)
            Destroy(text.gameObject);
    }
}
