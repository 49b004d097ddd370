using System;
using System.Runtime.CompilerServices;

namespace OrlenEngine
{
    public enum FilterMode
    {
        Point = 0,
        Bilinear = 1,
        Trilinear = 2,
    }

    public enum TextureWrapMode
    {
        Repeat = 0,
        Clamp = 1,
    }

    // The pixel formats of textures, by their engine codes.
    public enum TextureFormat
    {
        Alpha8 = 1,
        ARGB4444 = 2,
        RGB24 = 3,
        RGBA32 = 4,
        ARGB32 = 5,
        ARGBFloat = 6,
        RGB565 = 7,
        BGR24 = 8,
        R16 = 9,
        DXT1 = 10,
        DXT3 = 11,
        DXT5 = 12,
        RGBA4444 = 13,
        BGRA32 = 14,
        RHalf = 15,
        RGHalf = 16,
        RGBAHalf = 17,
        RFloat = 18,
        RGFloat = 19,
        RGBAFloat = 20,
        RG16 = 21,
        PVRTC_RGB2 = 30,
        PVRTC_RGBA2 = 31,
        PVRTC_RGB4 = 32,
        PVRTC_RGBA4 = 33,
        ETC_RGB4 = 34,
        ATC_RGB4 = 35,
        ATC_RGBA8 = 36,
        EAC_R = 41,
        EAC_R_SIGNED = 42,
        EAC_RG = 43,
        EAC_RG_SIGNED = 44,
        ETC2_RGB = 45,
        ETC2_RGBA1 = 46,
        ETC2_RGBA8 = 47,
        ASTC_RGB_4x4 = 48,
        ASTC_RGB_5x5 = 49,
        ASTC_RGB_6x6 = 50,
        ASTC_RGB_8x8 = 51,
        ASTC_RGB_10x10 = 52,
        ASTC_RGB_12x12 = 53,
        ASTC_RGBA_4x4 = 54,
        ASTC_RGBA_5x5 = 55,
        ASTC_RGBA_6x6 = 56,
        ASTC_RGBA_8x8 = 57,
        ASTC_RGBA_10x10 = 58,
        ASTC_RGBA_12x12 = 59,
    }

    // Every texture: its data size, sampling settings and texel size. Concrete textures derive.
    public class Texture : Object
    {
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern int Internal_GetWidth(Texture texture);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern int Internal_GetHeight(Texture texture);

        // Textures of this base cannot be resized through these setters.
        public virtual int width
        {
            get { return Internal_GetWidth(this); }
            set { throw new Exception("not implemented"); }
        }

        public virtual int height
        {
            get { return Internal_GetHeight(this); }
            set { throw new Exception("not implemented"); }
        }

        public extern FilterMode filterMode
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern int anisoLevel
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern TextureWrapMode wrapMode
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        // The y value is negative while the texture is stored upside down.
        public Vector2 texelSize
        {
            get
            {
                Vector2 value;
                INTERNAL_get_texelSize(out value);
                return value;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void INTERNAL_get_texelSize(out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern int GetNativeTextureID();
    }

    public sealed class Texture2D : Texture
    {
        public Texture2D(int width, int height)
        {
            Internal_Create(this, width, height, TextureFormat.ARGB32, true, false, IntPtr.Zero);
        }

        public Texture2D(int width, int height, TextureFormat format, bool mipmap)
        {
            Internal_Create(this, width, height, format, mipmap, false, IntPtr.Zero);
        }

        public Texture2D(int width, int height, TextureFormat format, bool mipmap, bool linear)
        {
            Internal_Create(this, width, height, format, mipmap, linear, IntPtr.Zero);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Internal_Create(Texture2D mono, int width, int height, TextureFormat format, bool mipmap,
                                                   bool linear, IntPtr nativeTexture);

        public extern TextureFormat format
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public static extern Texture2D whiteTexture
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public void SetPixel(int x, int y, Color color) { INTERNAL_CALL_SetPixel(this, x, y, ref color); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_SetPixel(Texture2D self, int x, int y, ref Color color);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern Color GetPixelBilinear(float u, float v);

        public void SetPixels(Color[] colors) { SetPixels(colors, 0); }

        public void SetPixels(Color[] colors, int miplevel)
        {
            SetPixels(0, 0, MipExtent(width, miplevel), MipExtent(height, miplevel), colors, miplevel);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void SetPixels(int x, int y, int blockWidth, int blockHeight, Color[] colors, int miplevel);

        public void SetPixels32(Color32[] colors) { SetAllPixels32(colors, 0); }
        public void SetPixels32(Color32[] colors, int miplevel) { SetAllPixels32(colors, miplevel); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void SetAllPixels32(Color32[] colors, int miplevel);

        public Color[] GetPixels() { return GetPixels(0); }

        public Color[] GetPixels(int miplevel)
        {
            return GetPixels(0, 0, MipExtent(width, miplevel), MipExtent(height, miplevel), miplevel);
        }

        // A mip level is never narrower than one texel, however small the base.
        private static int MipExtent(int baseExtent, int miplevel)
        {
            int extent = baseExtent >> miplevel;
            return extent < 1 ? 1 : extent;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern Color[] GetPixels(int x, int y, int blockWidth, int blockHeight, int miplevel);

        public Color32[] GetPixels32() { return GetPixels32(0); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern Color32[] GetPixels32(int miplevel);

        public void Apply() { Apply(true, false); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void Apply(bool updateMipmaps, bool makeNoLongerReadable);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern bool Resize(int width, int height, TextureFormat format, bool hasMipMap);

        public void ReadPixels(Rect source, int destX, int destY, bool recalculateMipMaps)
        {
            INTERNAL_CALL_ReadPixels(this, ref source, destX, destY, recalculateMipMaps);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_ReadPixels(Texture2D self, ref Rect source, int destX, int destY,
                                                            bool recalculateMipMaps);
    }

    public sealed class Texture3D : Texture
    {
        public Texture3D(int width, int height, int depth, TextureFormat format, bool mipmap)
        {
            Internal_Create(this, width, height, depth, format, mipmap);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Internal_Create(Texture3D mono, int width, int height, int depth, TextureFormat format,
                                                   bool mipmap);

        public void SetPixels(Color[] colors) { SetPixels(colors, 0); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void SetPixels(Color[] colors, int miplevel);

        public void Apply() { Apply(true); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void Apply(bool updateMipmaps);
    }

    // The formats a render texture can be created with, by their engine codes.
    public enum RenderTextureFormat
    {
        ARGB32 = 0,
        Depth = 1,
        ARGBHalf = 2,
        Shadowmap = 3,
        RGB565 = 4,
        ARGB4444 = 5,
        ARGB1555 = 6,
        Default = 7,
        ARGB2101010 = 8,
        DefaultHDR = 9,
        ARGB64 = 10,
        ARGBFloat = 11,
        RGFloat = 12,
        RGHalf = 13,
        RFloat = 14,
        RHalf = 15,
        R8 = 16,
        ARGBInt = 17,
        RGInt = 18,
        RInt = 19,
        BGRA32 = 20,
    }

    public enum RenderTextureReadWrite
    {
        Default = 0,
        Linear = 1,
        sRGB = 2,
    }

    // A texture the device renders into. Its surfaces are made at first use.
    public class RenderTexture : Texture
    {
        public RenderTexture(int width, int height, int depth, RenderTextureFormat format, RenderTextureReadWrite readWrite)
        {
            Internal_CreateRenderTexture(this);
            this.width = width;
            this.height = height;
            this.depth = depth;
            this.format = format;
            // The engine keeps sRGB only in a linear project, which is what Default asks for.
            Internal_SetSRGBReadWrite(this, readWrite != RenderTextureReadWrite.Linear);
        }

        public RenderTexture(int width, int height, int depth, RenderTextureFormat format)
            : this(width, height, depth, format, RenderTextureReadWrite.Default) {}

        public RenderTexture(int width, int height, int depth)
            : this(width, height, depth, RenderTextureFormat.Default, RenderTextureReadWrite.Default) {}

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Internal_CreateRenderTexture(RenderTexture rt);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern RenderTexture GetTemporary(int width, int height, int depthBuffer, RenderTextureFormat format,
                                                        RenderTextureReadWrite readWrite, int antiAliasing);

        public static RenderTexture GetTemporary(int width, int height, int depthBuffer, RenderTextureFormat format,
                                                 RenderTextureReadWrite readWrite)
        {
            return GetTemporary(width, height, depthBuffer, format, readWrite, 1);
        }

        public static RenderTexture GetTemporary(int width, int height, int depthBuffer, RenderTextureFormat format)
        {
            return GetTemporary(width, height, depthBuffer, format, RenderTextureReadWrite.Default, 1);
        }

        public static RenderTexture GetTemporary(int width, int height, int depthBuffer)
        {
            return GetTemporary(width, height, depthBuffer, RenderTextureFormat.Default, RenderTextureReadWrite.Default, 1);
        }

        public static RenderTexture GetTemporary(int width, int height)
        {
            return GetTemporary(width, height, 0, RenderTextureFormat.Default, RenderTextureReadWrite.Default, 1);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void ReleaseTemporary(RenderTexture temp);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern int Internal_GetWidth(RenderTexture mono);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Internal_SetWidth(RenderTexture mono, int width);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern int Internal_GetHeight(RenderTexture mono);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Internal_SetHeight(RenderTexture mono, int height);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Internal_SetSRGBReadWrite(RenderTexture mono, bool sRGB);

        public override int width
        {
            get { return Internal_GetWidth(this); }
            set { Internal_SetWidth(this, value); }
        }

        public override int height
        {
            get { return Internal_GetHeight(this); }
            set { Internal_SetHeight(this, value); }
        }

        // Bits of the depth buffer: 0 none, up to 16 a 16-bit buffer, more the 4-byte one.
        public extern int depth
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern RenderTextureFormat format
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public void DiscardContents() { INTERNAL_CALL_DiscardContents(this); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_DiscardContents(RenderTexture self);

        public void MarkRestoreExpected() { INTERNAL_CALL_MarkRestoreExpected(this); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_MarkRestoreExpected(RenderTexture self);

        public RenderBuffer colorBuffer
        {
            get
            {
                RenderBuffer buffer;
                GetColorBuffer(out buffer);
                return buffer;
            }
        }

        public RenderBuffer depthBuffer
        {
            get
            {
                RenderBuffer buffer;
                GetDepthBuffer(out buffer);
                return buffer;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void GetColorBuffer(out RenderBuffer res);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void GetDepthBuffer(out RenderBuffer res);

        public static extern RenderTexture active
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }
    }
}
