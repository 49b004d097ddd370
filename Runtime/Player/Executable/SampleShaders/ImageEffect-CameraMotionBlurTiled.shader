// Motion blur's filter for devices with compute shaders, drawn as passes here: 0 reduces velocities
// to the longest of each tile, 1 takes the longest of each neighbourhood, 2 blurs along it (the
// roles of passes 2, 3 and 4 of the main shader).
Shader "Hidden/ImageEffects/CameraMotionBlurTiled" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _VelocityBuffer ("", 2D) = "black" { }
    _NeighbourMaxBuffer ("", 2D) = "black" { }
    _NoisePattern ("", 2D) = "grey" { }
    _MaxVelocityPixels ("", Float) = 8
    _MaxRadiusPixels ("", Float) = 8
    _MinVelocityPixels ("", Float) = 0.1
    _VelocityScaleFactor ("", Float) = 0.375
    _JitterAmount ("", Float) = 0.05
    _SoftDepthDistance ("", Float) = 0.005
  }
  SubShader {
    // Pass 0
    Pass {
      ZTest Always Cull Off ZWrite Off
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _MainTex;
uniform highp sampler2D _VelocityBuffer;
uniform highp sampler2D _TileMaxBuffer;
uniform highp sampler2D _NeighbourMaxBuffer;
uniform sampler2D _NoisePattern;
uniform highp mat4 _InvViewProjection;
uniform highp mat4 _PrevViewProjection;
uniform highp mat4 _ToPrevViewProjection;
uniform highp vec4 _MaxVelocityPixels;
uniform highp vec4 _MaxRadiusPixels;
uniform highp vec4 _MinVelocityPixels;
uniform highp vec4 _VelocityScaleFactor;
uniform highp vec4 _JitterAmount;
uniform highp vec4 _VelocityDisplayScale;
uniform highp vec4 _SoftDepthDistance;
uniform highp vec4 _CameraBlurVector;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// Velocities are stored in pixels of the velocity buffer, halved and offset by 0.5 in red and green.
vec2 Velocity(sampler2D buffer, vec2 uv) { return (texture(buffer, uv).rg - 0.5) * 2.0 * _MaxVelocityPixels.x; }
vec4 EncodeVelocity(vec2 pixels) { return vec4(clamp(pixels / (2.0 * _MaxVelocityPixels.x) + 0.5, 0.0, 1.0), 0.0, 1.0); }
// Samples of the source along a pixel velocity, jittered by the noise pattern.
vec4 BlurAlong(vec2 velocityPixels, int samples)
{
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    float jitter = (texture(_NoisePattern, v_UV * 11.0).r - 0.5) * _JitterAmount.x;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < samples; ++i)
    {
        float t = (float(i) + 0.5) / float(samples) - 0.5 + jitter;
        sum += texture(_MainTex, v_UV + velocityPixels * texel * t);
    }
    return sum / float(samples);
}
vec2 LongerOf(vec2 a, vec2 b) { return dot(a, a) >= dot(b, b) ? a : b; }
void main()
{
    vec2 source = vec2(textureSize(_MainTex, 0));
    vec2 tiles = vec2(textureSize(_MainTex, 0)) / _MaxVelocityPixels.x;
    vec2 origin = floor(v_UV * tiles) / tiles;
    vec2 longest = vec2(0.0);
    int steps = int(_MaxVelocityPixels.x);
    for (int y = 0; y < steps; ++y)
        for (int x = 0; x < steps; ++x)
            longest = LongerOf(longest, (texture(_MainTex, origin + (vec2(x, y) + 0.5) / source).rg - 0.5) * 2.0);
    o_Color = vec4(longest * 0.5 + 0.5, 0.0, 1.0);
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _MainTex;
uniform highp sampler2D _VelocityBuffer;
uniform highp sampler2D _TileMaxBuffer;
uniform highp sampler2D _NeighbourMaxBuffer;
uniform sampler2D _NoisePattern;
uniform highp mat4 _InvViewProjection;
uniform highp mat4 _PrevViewProjection;
uniform highp mat4 _ToPrevViewProjection;
uniform highp vec4 _MaxVelocityPixels;
uniform highp vec4 _MaxRadiusPixels;
uniform highp vec4 _MinVelocityPixels;
uniform highp vec4 _VelocityScaleFactor;
uniform highp vec4 _JitterAmount;
uniform highp vec4 _VelocityDisplayScale;
uniform highp vec4 _SoftDepthDistance;
uniform highp vec4 _CameraBlurVector;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// Velocities are stored in pixels of the velocity buffer, halved and offset by 0.5 in red and green.
vec2 Velocity(sampler2D buffer, vec2 uv) { return (texture(buffer, uv).rg - 0.5) * 2.0 * _MaxVelocityPixels.x; }
vec4 EncodeVelocity(vec2 pixels) { return vec4(clamp(pixels / (2.0 * _MaxVelocityPixels.x) + 0.5, 0.0, 1.0), 0.0, 1.0); }
// Samples of the source along a pixel velocity, jittered by the noise pattern.
vec4 BlurAlong(vec2 velocityPixels, int samples)
{
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    float jitter = (texture(_NoisePattern, v_UV * 11.0).r - 0.5) * _JitterAmount.x;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < samples; ++i)
    {
        float t = (float(i) + 0.5) / float(samples) - 0.5 + jitter;
        sum += texture(_MainTex, v_UV + velocityPixels * texel * t);
    }
    return sum / float(samples);
}
vec2 LongerOf(vec2 a, vec2 b) { return dot(a, a) >= dot(b, b) ? a : b; }
void main()
{
    vec2 source = vec2(textureSize(_MainTex, 0));
    vec2 tiles = vec2(textureSize(_MainTex, 0)) / _MaxVelocityPixels.x;
    vec2 origin = floor(v_UV * tiles) / tiles;
    vec2 longest = vec2(0.0);
    int steps = int(_MaxVelocityPixels.x);
    for (int y = 0; y < steps; ++y)
        for (int x = 0; x < steps; ++x)
            longest = LongerOf(longest, (texture(_MainTex, origin + (vec2(x, y) + 0.5) / source).rg - 0.5) * 2.0);
    o_Color = vec4(longest * 0.5 + 0.5, 0.0, 1.0);
}
#endif
" }
      }
    }
    // Pass 1
    Pass {
      ZTest Always Cull Off ZWrite Off
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _MainTex;
uniform highp sampler2D _VelocityBuffer;
uniform highp sampler2D _TileMaxBuffer;
uniform highp sampler2D _NeighbourMaxBuffer;
uniform sampler2D _NoisePattern;
uniform highp mat4 _InvViewProjection;
uniform highp mat4 _PrevViewProjection;
uniform highp mat4 _ToPrevViewProjection;
uniform highp vec4 _MaxVelocityPixels;
uniform highp vec4 _MaxRadiusPixels;
uniform highp vec4 _MinVelocityPixels;
uniform highp vec4 _VelocityScaleFactor;
uniform highp vec4 _JitterAmount;
uniform highp vec4 _VelocityDisplayScale;
uniform highp vec4 _SoftDepthDistance;
uniform highp vec4 _CameraBlurVector;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// Velocities are stored in pixels of the velocity buffer, halved and offset by 0.5 in red and green.
vec2 Velocity(sampler2D buffer, vec2 uv) { return (texture(buffer, uv).rg - 0.5) * 2.0 * _MaxVelocityPixels.x; }
vec4 EncodeVelocity(vec2 pixels) { return vec4(clamp(pixels / (2.0 * _MaxVelocityPixels.x) + 0.5, 0.0, 1.0), 0.0, 1.0); }
// Samples of the source along a pixel velocity, jittered by the noise pattern.
vec4 BlurAlong(vec2 velocityPixels, int samples)
{
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    float jitter = (texture(_NoisePattern, v_UV * 11.0).r - 0.5) * _JitterAmount.x;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < samples; ++i)
    {
        float t = (float(i) + 0.5) / float(samples) - 0.5 + jitter;
        sum += texture(_MainTex, v_UV + velocityPixels * texel * t);
    }
    return sum / float(samples);
}
vec2 LongerOf(vec2 a, vec2 b) { return dot(a, a) >= dot(b, b) ? a : b; }
void main()
{
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    vec2 longest = vec2(0.0);
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            longest = LongerOf(longest, (texture(_MainTex, v_UV + vec2(x, y) * texel).rg - 0.5) * 2.0);
    o_Color = vec4(longest * 0.5 + 0.5, 0.0, 1.0);
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _MainTex;
uniform highp sampler2D _VelocityBuffer;
uniform highp sampler2D _TileMaxBuffer;
uniform highp sampler2D _NeighbourMaxBuffer;
uniform sampler2D _NoisePattern;
uniform highp mat4 _InvViewProjection;
uniform highp mat4 _PrevViewProjection;
uniform highp mat4 _ToPrevViewProjection;
uniform highp vec4 _MaxVelocityPixels;
uniform highp vec4 _MaxRadiusPixels;
uniform highp vec4 _MinVelocityPixels;
uniform highp vec4 _VelocityScaleFactor;
uniform highp vec4 _JitterAmount;
uniform highp vec4 _VelocityDisplayScale;
uniform highp vec4 _SoftDepthDistance;
uniform highp vec4 _CameraBlurVector;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// Velocities are stored in pixels of the velocity buffer, halved and offset by 0.5 in red and green.
vec2 Velocity(sampler2D buffer, vec2 uv) { return (texture(buffer, uv).rg - 0.5) * 2.0 * _MaxVelocityPixels.x; }
vec4 EncodeVelocity(vec2 pixels) { return vec4(clamp(pixels / (2.0 * _MaxVelocityPixels.x) + 0.5, 0.0, 1.0), 0.0, 1.0); }
// Samples of the source along a pixel velocity, jittered by the noise pattern.
vec4 BlurAlong(vec2 velocityPixels, int samples)
{
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    float jitter = (texture(_NoisePattern, v_UV * 11.0).r - 0.5) * _JitterAmount.x;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < samples; ++i)
    {
        float t = (float(i) + 0.5) / float(samples) - 0.5 + jitter;
        sum += texture(_MainTex, v_UV + velocityPixels * texel * t);
    }
    return sum / float(samples);
}
vec2 LongerOf(vec2 a, vec2 b) { return dot(a, a) >= dot(b, b) ? a : b; }
void main()
{
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    vec2 longest = vec2(0.0);
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            longest = LongerOf(longest, (texture(_MainTex, v_UV + vec2(x, y) * texel).rg - 0.5) * 2.0);
    o_Color = vec4(longest * 0.5 + 0.5, 0.0, 1.0);
}
#endif
" }
      }
    }
    // Pass 2
    Pass {
      ZTest Always Cull Off ZWrite Off
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _MainTex;
uniform highp sampler2D _VelocityBuffer;
uniform highp sampler2D _TileMaxBuffer;
uniform highp sampler2D _NeighbourMaxBuffer;
uniform sampler2D _NoisePattern;
uniform highp mat4 _InvViewProjection;
uniform highp mat4 _PrevViewProjection;
uniform highp mat4 _ToPrevViewProjection;
uniform highp vec4 _MaxVelocityPixels;
uniform highp vec4 _MaxRadiusPixels;
uniform highp vec4 _MinVelocityPixels;
uniform highp vec4 _VelocityScaleFactor;
uniform highp vec4 _JitterAmount;
uniform highp vec4 _VelocityDisplayScale;
uniform highp vec4 _SoftDepthDistance;
uniform highp vec4 _CameraBlurVector;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// Velocities are stored in pixels of the velocity buffer, halved and offset by 0.5 in red and green.
vec2 Velocity(sampler2D buffer, vec2 uv) { return (texture(buffer, uv).rg - 0.5) * 2.0 * _MaxVelocityPixels.x; }
vec4 EncodeVelocity(vec2 pixels) { return vec4(clamp(pixels / (2.0 * _MaxVelocityPixels.x) + 0.5, 0.0, 1.0), 0.0, 1.0); }
// Samples of the source along a pixel velocity, jittered by the noise pattern.
vec4 BlurAlong(vec2 velocityPixels, int samples)
{
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    float jitter = (texture(_NoisePattern, v_UV * 11.0).r - 0.5) * _JitterAmount.x;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < samples; ++i)
    {
        float t = (float(i) + 0.5) / float(samples) - 0.5 + jitter;
        sum += texture(_MainTex, v_UV + velocityPixels * texel * t);
    }
    return sum / float(samples);
}
vec2 LongerOf(vec2 a, vec2 b) { return dot(a, a) >= dot(b, b) ? a : b; }
void main()
{
    vec2 neighbourhood = Velocity(_NeighbourMaxBuffer, v_UV);
    if (dot(neighbourhood, neighbourhood) < _MinVelocityPixels.x * _MinVelocityPixels.x)
    {
        o_Color = texture(_MainTex, v_UV);
        return;
    }
    o_Color = BlurAlong(neighbourhood, 12);
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _MainTex;
uniform highp sampler2D _VelocityBuffer;
uniform highp sampler2D _TileMaxBuffer;
uniform highp sampler2D _NeighbourMaxBuffer;
uniform sampler2D _NoisePattern;
uniform highp mat4 _InvViewProjection;
uniform highp mat4 _PrevViewProjection;
uniform highp mat4 _ToPrevViewProjection;
uniform highp vec4 _MaxVelocityPixels;
uniform highp vec4 _MaxRadiusPixels;
uniform highp vec4 _MinVelocityPixels;
uniform highp vec4 _VelocityScaleFactor;
uniform highp vec4 _JitterAmount;
uniform highp vec4 _VelocityDisplayScale;
uniform highp vec4 _SoftDepthDistance;
uniform highp vec4 _CameraBlurVector;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// Velocities are stored in pixels of the velocity buffer, halved and offset by 0.5 in red and green.
vec2 Velocity(sampler2D buffer, vec2 uv) { return (texture(buffer, uv).rg - 0.5) * 2.0 * _MaxVelocityPixels.x; }
vec4 EncodeVelocity(vec2 pixels) { return vec4(clamp(pixels / (2.0 * _MaxVelocityPixels.x) + 0.5, 0.0, 1.0), 0.0, 1.0); }
// Samples of the source along a pixel velocity, jittered by the noise pattern.
vec4 BlurAlong(vec2 velocityPixels, int samples)
{
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    float jitter = (texture(_NoisePattern, v_UV * 11.0).r - 0.5) * _JitterAmount.x;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < samples; ++i)
    {
        float t = (float(i) + 0.5) / float(samples) - 0.5 + jitter;
        sum += texture(_MainTex, v_UV + velocityPixels * texel * t);
    }
    return sum / float(samples);
}
vec2 LongerOf(vec2 a, vec2 b) { return dot(a, a) >= dot(b, b) ? a : b; }
void main()
{
    vec2 neighbourhood = Velocity(_NeighbourMaxBuffer, v_UV);
    if (dot(neighbourhood, neighbourhood) < _MinVelocityPixels.x * _MinVelocityPixels.x)
    {
        o_Color = texture(_MainTex, v_UV);
        return;
    }
    o_Color = BlurAlong(neighbourhood, 12);
}
#endif
" }
      }
    }
  }
  Fallback Off
}
