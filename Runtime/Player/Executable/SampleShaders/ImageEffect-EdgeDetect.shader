// Edge detection: 0 and 1 from depth and normals (two diagonals, four), 2 and 3 from depth (a cross
// and a Sobel filter), 4 from luminance against _LuminanceThreshold; edges darken the image, which
// fades towards _BackgroundColor by _BackgroundFade.
Shader "Hidden/ImageEffects/EdgeDetect" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _EdgeSensitivity ("", Vector) = (1, 1, 1, 1)
    _BackgroundFade ("", Float) = 0
    _SampleDistance ("", Float) = 1
    _EdgeExponent ("", Float) = 1
    _LuminanceThreshold ("", Float) = 0.2
    _BackgroundColor ("", Color) = (1, 1, 1, 1)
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
uniform highp vec4 _EdgeSensitivity;
uniform highp vec4 _BackgroundFade;
uniform highp vec4 _SampleDistance;
uniform highp vec4 _EdgeExponent;
uniform highp vec4 _LuminanceThreshold;
uniform highp vec4 _BackgroundColor;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec2 Texel() { return _SampleDistance.x / vec2(textureSize(_MainTex, 0)); }
vec4 Finish(float edge)
{
    vec4 c = mix(texture(_MainTex, v_UV), _BackgroundColor, _BackgroundFade.x);
    return c * (1.0 - clamp(edge, 0.0, 1.0));
}
// Where depth or normal differ across the diagonals of the pixel, by the sensitivities.
float NormalsEdge(vec2 t)
{
    vec4 a = texture(_CameraDepthNormalsTexture, v_UV + t);
    vec4 b = texture(_CameraDepthNormalsTexture, v_UV - t);
    float normal = length(DecodeNormal(a).xy - DecodeNormal(b).xy) * _EdgeSensitivity.y;
    float depth = abs(DecodeDepth(a) - DecodeDepth(b)) * 100.0 * _EdgeSensitivity.x;
    return step(0.1, normal + depth);
}
void main() { vec2 t = Texel(); o_Color = Finish(max(NormalsEdge(t), NormalsEdge(vec2(t.x, -t.y)))); }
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
uniform highp vec4 _EdgeSensitivity;
uniform highp vec4 _BackgroundFade;
uniform highp vec4 _SampleDistance;
uniform highp vec4 _EdgeExponent;
uniform highp vec4 _LuminanceThreshold;
uniform highp vec4 _BackgroundColor;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec2 Texel() { return _SampleDistance.x / vec2(textureSize(_MainTex, 0)); }
vec4 Finish(float edge)
{
    vec4 c = mix(texture(_MainTex, v_UV), _BackgroundColor, _BackgroundFade.x);
    return c * (1.0 - clamp(edge, 0.0, 1.0));
}
// Where depth or normal differ across the diagonals of the pixel, by the sensitivities.
float NormalsEdge(vec2 t)
{
    vec4 a = texture(_CameraDepthNormalsTexture, v_UV + t);
    vec4 b = texture(_CameraDepthNormalsTexture, v_UV - t);
    float normal = length(DecodeNormal(a).xy - DecodeNormal(b).xy) * _EdgeSensitivity.y;
    float depth = abs(DecodeDepth(a) - DecodeDepth(b)) * 100.0 * _EdgeSensitivity.x;
    return step(0.1, normal + depth);
}
void main() { vec2 t = Texel(); o_Color = Finish(max(NormalsEdge(t), NormalsEdge(vec2(t.x, -t.y)))); }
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
uniform highp vec4 _EdgeSensitivity;
uniform highp vec4 _BackgroundFade;
uniform highp vec4 _SampleDistance;
uniform highp vec4 _EdgeExponent;
uniform highp vec4 _LuminanceThreshold;
uniform highp vec4 _BackgroundColor;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec2 Texel() { return _SampleDistance.x / vec2(textureSize(_MainTex, 0)); }
vec4 Finish(float edge)
{
    vec4 c = mix(texture(_MainTex, v_UV), _BackgroundColor, _BackgroundFade.x);
    return c * (1.0 - clamp(edge, 0.0, 1.0));
}
// Where depth or normal differ across the diagonals of the pixel, by the sensitivities.
float NormalsEdge(vec2 t)
{
    vec4 a = texture(_CameraDepthNormalsTexture, v_UV + t);
    vec4 b = texture(_CameraDepthNormalsTexture, v_UV - t);
    float normal = length(DecodeNormal(a).xy - DecodeNormal(b).xy) * _EdgeSensitivity.y;
    float depth = abs(DecodeDepth(a) - DecodeDepth(b)) * 100.0 * _EdgeSensitivity.x;
    return step(0.1, normal + depth);
}
void main() { vec2 t = Texel(); o_Color = Finish(max(max(NormalsEdge(vec2(t.x, 0.0)), NormalsEdge(vec2(0.0, t.y))), max(NormalsEdge(t), NormalsEdge(vec2(t.x, -t.y))))); }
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
uniform highp vec4 _EdgeSensitivity;
uniform highp vec4 _BackgroundFade;
uniform highp vec4 _SampleDistance;
uniform highp vec4 _EdgeExponent;
uniform highp vec4 _LuminanceThreshold;
uniform highp vec4 _BackgroundColor;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec2 Texel() { return _SampleDistance.x / vec2(textureSize(_MainTex, 0)); }
vec4 Finish(float edge)
{
    vec4 c = mix(texture(_MainTex, v_UV), _BackgroundColor, _BackgroundFade.x);
    return c * (1.0 - clamp(edge, 0.0, 1.0));
}
// Where depth or normal differ across the diagonals of the pixel, by the sensitivities.
float NormalsEdge(vec2 t)
{
    vec4 a = texture(_CameraDepthNormalsTexture, v_UV + t);
    vec4 b = texture(_CameraDepthNormalsTexture, v_UV - t);
    float normal = length(DecodeNormal(a).xy - DecodeNormal(b).xy) * _EdgeSensitivity.y;
    float depth = abs(DecodeDepth(a) - DecodeDepth(b)) * 100.0 * _EdgeSensitivity.x;
    return step(0.1, normal + depth);
}
void main() { vec2 t = Texel(); o_Color = Finish(max(max(NormalsEdge(vec2(t.x, 0.0)), NormalsEdge(vec2(0.0, t.y))), max(NormalsEdge(t), NormalsEdge(vec2(t.x, -t.y))))); }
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
uniform highp vec4 _EdgeSensitivity;
uniform highp vec4 _BackgroundFade;
uniform highp vec4 _SampleDistance;
uniform highp vec4 _EdgeExponent;
uniform highp vec4 _LuminanceThreshold;
uniform highp vec4 _BackgroundColor;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec2 Texel() { return _SampleDistance.x / vec2(textureSize(_MainTex, 0)); }
vec4 Finish(float edge)
{
    vec4 c = mix(texture(_MainTex, v_UV), _BackgroundColor, _BackgroundFade.x);
    return c * (1.0 - clamp(edge, 0.0, 1.0));
}
// Where depth or normal differ across the diagonals of the pixel, by the sensitivities.
float NormalsEdge(vec2 t)
{
    vec4 a = texture(_CameraDepthNormalsTexture, v_UV + t);
    vec4 b = texture(_CameraDepthNormalsTexture, v_UV - t);
    float normal = length(DecodeNormal(a).xy - DecodeNormal(b).xy) * _EdgeSensitivity.y;
    float depth = abs(DecodeDepth(a) - DecodeDepth(b)) * 100.0 * _EdgeSensitivity.x;
    return step(0.1, normal + depth);
}
void main() { vec2 t = Texel(); float c = Linear01Depth(v_UV); float d = abs(4.0 * c - Linear01Depth(v_UV + vec2(t.x, 0.0)) - Linear01Depth(v_UV - vec2(t.x, 0.0)) - Linear01Depth(v_UV + vec2(0.0, t.y)) - Linear01Depth(v_UV - vec2(0.0, t.y))); o_Color = Finish(pow(d * 100.0 * _EdgeSensitivity.x, _EdgeExponent.x)); }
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
uniform highp vec4 _EdgeSensitivity;
uniform highp vec4 _BackgroundFade;
uniform highp vec4 _SampleDistance;
uniform highp vec4 _EdgeExponent;
uniform highp vec4 _LuminanceThreshold;
uniform highp vec4 _BackgroundColor;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec2 Texel() { return _SampleDistance.x / vec2(textureSize(_MainTex, 0)); }
vec4 Finish(float edge)
{
    vec4 c = mix(texture(_MainTex, v_UV), _BackgroundColor, _BackgroundFade.x);
    return c * (1.0 - clamp(edge, 0.0, 1.0));
}
// Where depth or normal differ across the diagonals of the pixel, by the sensitivities.
float NormalsEdge(vec2 t)
{
    vec4 a = texture(_CameraDepthNormalsTexture, v_UV + t);
    vec4 b = texture(_CameraDepthNormalsTexture, v_UV - t);
    float normal = length(DecodeNormal(a).xy - DecodeNormal(b).xy) * _EdgeSensitivity.y;
    float depth = abs(DecodeDepth(a) - DecodeDepth(b)) * 100.0 * _EdgeSensitivity.x;
    return step(0.1, normal + depth);
}
void main() { vec2 t = Texel(); float c = Linear01Depth(v_UV); float d = abs(4.0 * c - Linear01Depth(v_UV + vec2(t.x, 0.0)) - Linear01Depth(v_UV - vec2(t.x, 0.0)) - Linear01Depth(v_UV + vec2(0.0, t.y)) - Linear01Depth(v_UV - vec2(0.0, t.y))); o_Color = Finish(pow(d * 100.0 * _EdgeSensitivity.x, _EdgeExponent.x)); }
#endif
" }
      }
    }
    // Pass 3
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
uniform highp vec4 _EdgeSensitivity;
uniform highp vec4 _BackgroundFade;
uniform highp vec4 _SampleDistance;
uniform highp vec4 _EdgeExponent;
uniform highp vec4 _LuminanceThreshold;
uniform highp vec4 _BackgroundColor;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec2 Texel() { return _SampleDistance.x / vec2(textureSize(_MainTex, 0)); }
vec4 Finish(float edge)
{
    vec4 c = mix(texture(_MainTex, v_UV), _BackgroundColor, _BackgroundFade.x);
    return c * (1.0 - clamp(edge, 0.0, 1.0));
}
// Where depth or normal differ across the diagonals of the pixel, by the sensitivities.
float NormalsEdge(vec2 t)
{
    vec4 a = texture(_CameraDepthNormalsTexture, v_UV + t);
    vec4 b = texture(_CameraDepthNormalsTexture, v_UV - t);
    float normal = length(DecodeNormal(a).xy - DecodeNormal(b).xy) * _EdgeSensitivity.y;
    float depth = abs(DecodeDepth(a) - DecodeDepth(b)) * 100.0 * _EdgeSensitivity.x;
    return step(0.1, normal + depth);
}
void main()
{
    vec2 t = Texel();
    float tl = Linear01Depth(v_UV + vec2(-t.x, t.y)), tm = Linear01Depth(v_UV + vec2(0.0, t.y)), tr = Linear01Depth(v_UV + t);
    float ml = Linear01Depth(v_UV - vec2(t.x, 0.0)), mr = Linear01Depth(v_UV + vec2(t.x, 0.0));
    float bl = Linear01Depth(v_UV - t), bm = Linear01Depth(v_UV - vec2(0.0, t.y)), br = Linear01Depth(v_UV + vec2(t.x, -t.y));
    float gx = tr + 2.0 * mr + br - tl - 2.0 * ml - bl;
    float gy = tl + 2.0 * tm + tr - bl - 2.0 * bm - br;
    o_Color = Finish(pow(sqrt(gx * gx + gy * gy) * 50.0 * _EdgeSensitivity.x, _EdgeExponent.x));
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
uniform highp vec4 _EdgeSensitivity;
uniform highp vec4 _BackgroundFade;
uniform highp vec4 _SampleDistance;
uniform highp vec4 _EdgeExponent;
uniform highp vec4 _LuminanceThreshold;
uniform highp vec4 _BackgroundColor;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec2 Texel() { return _SampleDistance.x / vec2(textureSize(_MainTex, 0)); }
vec4 Finish(float edge)
{
    vec4 c = mix(texture(_MainTex, v_UV), _BackgroundColor, _BackgroundFade.x);
    return c * (1.0 - clamp(edge, 0.0, 1.0));
}
// Where depth or normal differ across the diagonals of the pixel, by the sensitivities.
float NormalsEdge(vec2 t)
{
    vec4 a = texture(_CameraDepthNormalsTexture, v_UV + t);
    vec4 b = texture(_CameraDepthNormalsTexture, v_UV - t);
    float normal = length(DecodeNormal(a).xy - DecodeNormal(b).xy) * _EdgeSensitivity.y;
    float depth = abs(DecodeDepth(a) - DecodeDepth(b)) * 100.0 * _EdgeSensitivity.x;
    return step(0.1, normal + depth);
}
void main()
{
    vec2 t = Texel();
    float tl = Linear01Depth(v_UV + vec2(-t.x, t.y)), tm = Linear01Depth(v_UV + vec2(0.0, t.y)), tr = Linear01Depth(v_UV + t);
    float ml = Linear01Depth(v_UV - vec2(t.x, 0.0)), mr = Linear01Depth(v_UV + vec2(t.x, 0.0));
    float bl = Linear01Depth(v_UV - t), bm = Linear01Depth(v_UV - vec2(0.0, t.y)), br = Linear01Depth(v_UV + vec2(t.x, -t.y));
    float gx = tr + 2.0 * mr + br - tl - 2.0 * ml - bl;
    float gy = tl + 2.0 * tm + tr - bl - 2.0 * bm - br;
    o_Color = Finish(pow(sqrt(gx * gx + gy * gy) * 50.0 * _EdgeSensitivity.x, _EdgeExponent.x));
}
#endif
" }
      }
    }
    // Pass 4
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
uniform highp vec4 _EdgeSensitivity;
uniform highp vec4 _BackgroundFade;
uniform highp vec4 _SampleDistance;
uniform highp vec4 _EdgeExponent;
uniform highp vec4 _LuminanceThreshold;
uniform highp vec4 _BackgroundColor;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec2 Texel() { return _SampleDistance.x / vec2(textureSize(_MainTex, 0)); }
vec4 Finish(float edge)
{
    vec4 c = mix(texture(_MainTex, v_UV), _BackgroundColor, _BackgroundFade.x);
    return c * (1.0 - clamp(edge, 0.0, 1.0));
}
// Where depth or normal differ across the diagonals of the pixel, by the sensitivities.
float NormalsEdge(vec2 t)
{
    vec4 a = texture(_CameraDepthNormalsTexture, v_UV + t);
    vec4 b = texture(_CameraDepthNormalsTexture, v_UV - t);
    float normal = length(DecodeNormal(a).xy - DecodeNormal(b).xy) * _EdgeSensitivity.y;
    float depth = abs(DecodeDepth(a) - DecodeDepth(b)) * 100.0 * _EdgeSensitivity.x;
    return step(0.1, normal + depth);
}
void main()
{
    vec2 t = Texel();
    float a = Luma(texture(_MainTex, v_UV + t).rgb), b = Luma(texture(_MainTex, v_UV - t).rgb);
    float c = Luma(texture(_MainTex, v_UV + vec2(t.x, -t.y)).rgb), d = Luma(texture(_MainTex, v_UV + vec2(-t.x, t.y)).rgb);
    o_Color = Finish(step(_LuminanceThreshold.x, max(abs(a - b), abs(c - d))));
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
uniform highp vec4 _EdgeSensitivity;
uniform highp vec4 _BackgroundFade;
uniform highp vec4 _SampleDistance;
uniform highp vec4 _EdgeExponent;
uniform highp vec4 _LuminanceThreshold;
uniform highp vec4 _BackgroundColor;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec2 Texel() { return _SampleDistance.x / vec2(textureSize(_MainTex, 0)); }
vec4 Finish(float edge)
{
    vec4 c = mix(texture(_MainTex, v_UV), _BackgroundColor, _BackgroundFade.x);
    return c * (1.0 - clamp(edge, 0.0, 1.0));
}
// Where depth or normal differ across the diagonals of the pixel, by the sensitivities.
float NormalsEdge(vec2 t)
{
    vec4 a = texture(_CameraDepthNormalsTexture, v_UV + t);
    vec4 b = texture(_CameraDepthNormalsTexture, v_UV - t);
    float normal = length(DecodeNormal(a).xy - DecodeNormal(b).xy) * _EdgeSensitivity.y;
    float depth = abs(DecodeDepth(a) - DecodeDepth(b)) * 100.0 * _EdgeSensitivity.x;
    return step(0.1, normal + depth);
}
void main()
{
    vec2 t = Texel();
    float a = Luma(texture(_MainTex, v_UV + t).rgb), b = Luma(texture(_MainTex, v_UV - t).rgb);
    float c = Luma(texture(_MainTex, v_UV + vec2(t.x, -t.y)).rgb), d = Luma(texture(_MainTex, v_UV + vec2(-t.x, t.y)).rgb);
    o_Color = Finish(step(_LuminanceThreshold.x, max(abs(a - b), abs(c - d))));
}
#endif
" }
      }
    }
  }
  Fallback Off
}
