// Tone mapping. Fixed curves with _ExposureScale: 4 the user curve of _CurveTexture over
// _CurveRangeScale, 5 the simple Reinhard curve, 6 hyperbolic, 7 photographic, 8 the optimised filmic
// curve. Adaptive: 1 the log luminance, 9 reduces it, 3 starts and 2 adapts the 1 x 1 luminance at
// _AdaptSpeed; 0 and 10 map with _SceneLuminance and _LuminanceParams.
Shader "Hidden/ImageEffects/Tonemapping" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _CurveTexture ("", 2D) = "white" { }
    _SceneLuminance ("", 2D) = "grey" { }
    _ExposureScale ("", Float) = 1.5
    _CurveRangeScale ("", Float) = 1
    _AdaptSpeed ("", Float) = 1.5
    _LuminanceParams ("", Vector) = (0.4, 0.4, 0.4, 4)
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { o_Color = Adapted(true); }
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { o_Color = Adapted(true); }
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { o_Color = vec4(log(Luma(texture(_MainTex, v_UV).rgb) + 0.001), 0.0, 0.0, 1.0); }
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { o_Color = vec4(log(Luma(texture(_MainTex, v_UV).rgb) + 0.001), 0.0, 0.0, 1.0); }
#endif
" }
      }
    }
    // Pass 2
    Pass {
      ZTest Always Cull Off ZWrite Off
      Blend SrcAlpha OneMinusSrcAlpha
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { o_Color = vec4(exp(texture(_MainTex, vec2(0.5)).r), 0.0, 0.0, clamp(_AdaptSpeed.x * 0.0125, 0.0, 1.0)); }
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { o_Color = vec4(exp(texture(_MainTex, vec2(0.5)).r), 0.0, 0.0, clamp(_AdaptSpeed.x * 0.0125, 0.0, 1.0)); }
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { o_Color = vec4(exp(texture(_MainTex, vec2(0.5)).r), 0.0, 0.0, 1.0); }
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { o_Color = vec4(exp(texture(_MainTex, vec2(0.5)).r), 0.0, 0.0, 1.0); }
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { vec4 c = texture(_MainTex, v_UV); vec3 at = clamp(c.rgb * _CurveRangeScale.x, 0.0, 1.0); o_Color = vec4(texture(_CurveTexture, vec2(at.r, 0.5)).r, texture(_CurveTexture, vec2(at.g, 0.5)).r, texture(_CurveTexture, vec2(at.b, 0.5)).r, c.a); }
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { vec4 c = texture(_MainTex, v_UV); vec3 at = clamp(c.rgb * _CurveRangeScale.x, 0.0, 1.0); o_Color = vec4(texture(_CurveTexture, vec2(at.r, 0.5)).r, texture(_CurveTexture, vec2(at.g, 0.5)).r, texture(_CurveTexture, vec2(at.b, 0.5)).r, c.a); }
#endif
" }
      }
    }
    // Pass 5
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { vec4 c = texture(_MainTex, v_UV) * _ExposureScale.x; o_Color = vec4(c.rgb / (1.0 + c.rgb), c.a); }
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { vec4 c = texture(_MainTex, v_UV) * _ExposureScale.x; o_Color = vec4(c.rgb / (1.0 + c.rgb), c.a); }
#endif
" }
      }
    }
    // Pass 6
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { vec4 c = texture(_MainTex, v_UV) * _ExposureScale.x; o_Color = vec4(c.rgb / (c.rgb + 0.5) * 1.5 / 1.5, c.a); }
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { vec4 c = texture(_MainTex, v_UV) * _ExposureScale.x; o_Color = vec4(c.rgb / (c.rgb + 0.5) * 1.5 / 1.5, c.a); }
#endif
" }
      }
    }
    // Pass 7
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(1.0 - exp2(-_ExposureScale.x * c.rgb), c.a); }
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(1.0 - exp2(-_ExposureScale.x * c.rgb), c.a); }
#endif
" }
      }
    }
    // Pass 8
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { vec4 c = texture(_MainTex, v_UV); vec3 x = max(vec3(0.0), c.rgb * _ExposureScale.x - 0.004); o_Color = vec4((x * (6.2 * x + 0.5)) / (x * (6.2 * x + 1.7) + 0.06), c.a); }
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { vec4 c = texture(_MainTex, v_UV); vec3 x = max(vec3(0.0), c.rgb * _ExposureScale.x - 0.004); o_Color = vec4((x * (6.2 * x + 0.5)) / (x * (6.2 * x + 1.7) + 0.06), c.a); }
#endif
" }
      }
    }
    // Pass 9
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { vec2 t = 0.5 / vec2(textureSize(_MainTex, 0)); o_Color = (texture(_MainTex, v_UV - t) + texture(_MainTex, v_UV + t) + texture(_MainTex, v_UV + vec2(t.x, -t.y)) + texture(_MainTex, v_UV + vec2(-t.x, t.y))) * 0.25; }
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { vec2 t = 0.5 / vec2(textureSize(_MainTex, 0)); o_Color = (texture(_MainTex, v_UV - t) + texture(_MainTex, v_UV + t) + texture(_MainTex, v_UV + vec2(t.x, -t.y)) + texture(_MainTex, v_UV + vec2(-t.x, t.y))) * 0.25; }
#endif
" }
      }
    }
    // Pass 10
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { o_Color = Adapted(false); }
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
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
void main() { o_Color = Adapted(false); }
#endif
" }
      }
    }
  }
  Fallback Off
}
