using System;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    public sealed class Shader : Object
    {
        // Null when no shader has the name.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern Shader Find(string name);

        // False when the shader fell back to the error shader.
        public extern bool isSupported
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        // The same ID for the same name during a run; -1 for null.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern int PropertyToID(string name);
    }

    // A compute buffer; its native record, when it has one, is the first field.
    public class Material : Object
    {
        // The shaders' main texture property.
        const string kMainTexture = "_MainTex";

        // The native material is made inside the constructor and bound to this wrapper.
        public Material(string contents) { Internal_CreateWithString(this, contents); }
        public Material(Shader shader) { Internal_CreateWithShader(this, shader); }
        public Material(Material source) { Internal_CreateWithMaterial(this, source); }

        public extern Shader shader
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public Texture mainTexture
        {
            get { return GetTexture(kMainTexture); }
            set { SetTexture(kMainTexture, value); }
        }

        public void SetColor(string propertyName, Color color) { SetColor(Shader.PropertyToID(propertyName), color); }
        public void SetColor(int nameID, Color color) { INTERNAL_CALL_SetColor(this, nameID, ref color); }
        public void SetVector(string propertyName, Vector4 vector) { SetColor(propertyName, new Color(vector.x, vector.y, vector.z, vector.w)); }

        public void SetTexture(string propertyName, Texture texture) { SetTexture(Shader.PropertyToID(propertyName), texture); }
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void SetTexture(int nameID, Texture texture);

        public Texture GetTexture(string propertyName) { return GetTexture(Shader.PropertyToID(propertyName)); }
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern Texture GetTexture(int nameID);

        public void SetMatrix(string propertyName, Matrix4x4 matrix) { SetMatrix(Shader.PropertyToID(propertyName), matrix); }
        public void SetMatrix(int nameID, Matrix4x4 matrix) { INTERNAL_CALL_SetMatrix(this, nameID, ref matrix); }

        public void SetFloat(string propertyName, float value) { SetFloat(Shader.PropertyToID(propertyName), value); }
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void SetFloat(int nameID, float value);

        public void SetInt(string propertyName, int value) { SetFloat(propertyName, (float)value); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void SetBuffer(string propertyName, ComputeBuffer buffer);

        public bool HasProperty(string propertyName) { return HasProperty(Shader.PropertyToID(propertyName)); }
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern bool HasProperty(int nameID);

        public extern int passCount
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        // False, after an error for a pass outside the shader's passes, when the pass is not applied.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern bool SetPass(int pass);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_SetColor(Material self, int nameID, ref Color color);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_SetMatrix(Material self, int nameID, ref Matrix4x4 matrix);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Internal_CreateWithString(Material mono, string contents);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Internal_CreateWithShader(Material mono, Shader shader);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Internal_CreateWithMaterial(Material mono, Material source);
    }
}
