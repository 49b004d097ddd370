// Sun shafts: 2 extracts the far pixels near the sun, 3 the sky of _SkyImage near it; 1 blurs six taps
// towards _SunCenter by _RadialStep; 0 screens and 4 adds _BaseImage tinted by _SunTint over the image.
Shader "Hidden/ImageEffects/SunShafts" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _SkyImage ("", 2D) = "black" { }
    _BaseImage ("", 2D) = "black" { }
    _RadialStep ("", Vector) = (0.01, 0.01, 0, 0)
    _SunCenter ("", Vector) = (0.5, 0.5, 0, 0.75)
    _SunCutoff ("", Vector) = (0.87, 0.74, 0.65, 1)
    _SunTint ("", Vector) = (1, 1, 1, 1)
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
uniform sampler2D _SkyImage;
uniform sampler2D _BaseImage;
uniform highp vec4 _RadialStep;
uniform highp vec4 _SunCenter;
uniform highp vec4 _SunCutoff;
uniform highp vec4 _SunTint;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// What lies above the cut near the sun, fading out at _SunCenter.w.
vec4 NearSun(vec4 c)
{
    float distance = length(v_UV - _SunCenter.xy);
    return max(c - _SunCutoff, 0.0) * clamp(1.0 - distance / _SunCenter.w, 0.0, 1.0);
}
void main() { vec4 c = texture(_MainTex, v_UV); vec4 s = clamp(texture(_BaseImage, v_UV) * _SunTint, 0.0, 1.0); o_Color = 1.0 - (1.0 - c) * (1.0 - s); }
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
uniform sampler2D _SkyImage;
uniform sampler2D _BaseImage;
uniform highp vec4 _RadialStep;
uniform highp vec4 _SunCenter;
uniform highp vec4 _SunCutoff;
uniform highp vec4 _SunTint;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// What lies above the cut near the sun, fading out at _SunCenter.w.
vec4 NearSun(vec4 c)
{
    float distance = length(v_UV - _SunCenter.xy);
    return max(c - _SunCutoff, 0.0) * clamp(1.0 - distance / _SunCenter.w, 0.0, 1.0);
}
void main() { vec4 c = texture(_MainTex, v_UV); vec4 s = clamp(texture(_BaseImage, v_UV) * _SunTint, 0.0, 1.0); o_Color = 1.0 - (1.0 - c) * (1.0 - s); }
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
uniform sampler2D _SkyImage;
uniform sampler2D _BaseImage;
uniform highp vec4 _RadialStep;
uniform highp vec4 _SunCenter;
uniform highp vec4 _SunCutoff;
uniform highp vec4 _SunTint;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// What lies above the cut near the sun, fading out at _SunCenter.w.
vec4 NearSun(vec4 c)
{
    float distance = length(v_UV - _SunCenter.xy);
    return max(c - _SunCutoff, 0.0) * clamp(1.0 - distance / _SunCenter.w, 0.0, 1.0);
}
void main()
{
    vec2 toSun = (_SunCenter.xy - v_UV) * _RadialStep.xy;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 6; ++i)
        sum += texture(_MainTex, v_UV + toSun * float(i));
    o_Color = sum / 6.0;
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
uniform sampler2D _SkyImage;
uniform sampler2D _BaseImage;
uniform highp vec4 _RadialStep;
uniform highp vec4 _SunCenter;
uniform highp vec4 _SunCutoff;
uniform highp vec4 _SunTint;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// What lies above the cut near the sun, fading out at _SunCenter.w.
vec4 NearSun(vec4 c)
{
    float distance = length(v_UV - _SunCenter.xy);
    return max(c - _SunCutoff, 0.0) * clamp(1.0 - distance / _SunCenter.w, 0.0, 1.0);
}
void main()
{
    vec2 toSun = (_SunCenter.xy - v_UV) * _RadialStep.xy;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 6; ++i)
        sum += texture(_MainTex, v_UV + toSun * float(i));
    o_Color = sum / 6.0;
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
uniform sampler2D _SkyImage;
uniform sampler2D _BaseImage;
uniform highp vec4 _RadialStep;
uniform highp vec4 _SunCenter;
uniform highp vec4 _SunCutoff;
uniform highp vec4 _SunTint;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// What lies above the cut near the sun, fading out at _SunCenter.w.
vec4 NearSun(vec4 c)
{
    float distance = length(v_UV - _SunCenter.xy);
    return max(c - _SunCutoff, 0.0) * clamp(1.0 - distance / _SunCenter.w, 0.0, 1.0);
}
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = Linear01Depth(v_UV) > 0.99 ? NearSun(c) : vec4(0.0); }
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
uniform sampler2D _SkyImage;
uniform sampler2D _BaseImage;
uniform highp vec4 _RadialStep;
uniform highp vec4 _SunCenter;
uniform highp vec4 _SunCutoff;
uniform highp vec4 _SunTint;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// What lies above the cut near the sun, fading out at _SunCenter.w.
vec4 NearSun(vec4 c)
{
    float distance = length(v_UV - _SunCenter.xy);
    return max(c - _SunCutoff, 0.0) * clamp(1.0 - distance / _SunCenter.w, 0.0, 1.0);
}
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = Linear01Depth(v_UV) > 0.99 ? NearSun(c) : vec4(0.0); }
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
uniform sampler2D _SkyImage;
uniform sampler2D _BaseImage;
uniform highp vec4 _RadialStep;
uniform highp vec4 _SunCenter;
uniform highp vec4 _SunCutoff;
uniform highp vec4 _SunTint;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// What lies above the cut near the sun, fading out at _SunCenter.w.
vec4 NearSun(vec4 c)
{
    float distance = length(v_UV - _SunCenter.xy);
    return max(c - _SunCutoff, 0.0) * clamp(1.0 - distance / _SunCenter.w, 0.0, 1.0);
}
void main() { o_Color = NearSun(texture(_SkyImage, v_UV)) * step(0.01, Luma(texture(_SkyImage, v_UV).rgb - texture(_MainTex, v_UV).rgb + 1.0)); }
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
uniform sampler2D _SkyImage;
uniform sampler2D _BaseImage;
uniform highp vec4 _RadialStep;
uniform highp vec4 _SunCenter;
uniform highp vec4 _SunCutoff;
uniform highp vec4 _SunTint;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// What lies above the cut near the sun, fading out at _SunCenter.w.
vec4 NearSun(vec4 c)
{
    float distance = length(v_UV - _SunCenter.xy);
    return max(c - _SunCutoff, 0.0) * clamp(1.0 - distance / _SunCenter.w, 0.0, 1.0);
}
void main() { o_Color = NearSun(texture(_SkyImage, v_UV)) * step(0.01, Luma(texture(_SkyImage, v_UV).rgb - texture(_MainTex, v_UV).rgb + 1.0)); }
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
uniform sampler2D _SkyImage;
uniform sampler2D _BaseImage;
uniform highp vec4 _RadialStep;
uniform highp vec4 _SunCenter;
uniform highp vec4 _SunCutoff;
uniform highp vec4 _SunTint;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// What lies above the cut near the sun, fading out at _SunCenter.w.
vec4 NearSun(vec4 c)
{
    float distance = length(v_UV - _SunCenter.xy);
    return max(c - _SunCutoff, 0.0) * clamp(1.0 - distance / _SunCenter.w, 0.0, 1.0);
}
void main() { o_Color = texture(_MainTex, v_UV) + texture(_BaseImage, v_UV) * _SunTint; }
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
uniform sampler2D _SkyImage;
uniform sampler2D _BaseImage;
uniform highp vec4 _RadialStep;
uniform highp vec4 _SunCenter;
uniform highp vec4 _SunCutoff;
uniform highp vec4 _SunTint;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// What lies above the cut near the sun, fading out at _SunCenter.w.
vec4 NearSun(vec4 c)
{
    float distance = length(v_UV - _SunCenter.xy);
    return max(c - _SunCutoff, 0.0) * clamp(1.0 - distance / _SunCenter.w, 0.0, 1.0);
}
void main() { o_Color = texture(_MainTex, v_UV) + texture(_BaseImage, v_UV) * _SunTint; }
#endif
" }
      }
    }
  }
  Fallback Off
}
