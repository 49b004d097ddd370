// The older depth of field's focus passes. 3 writes each pixel's blur into alpha from depth and
// _FocusCurve (near and far curves, half the sharp zone, focal depth), in place; 6 reduces with four
// taps _InvSourceSize.xy / 2 out; 0 blends _DefocusImage by the blur, 2 shows it; 5 copies the
// foreground back; 4 blends _ForegroundDefocus by its alpha and _ForegroundSpread, 1 shows it;
// 11 keeps bright points above _CutoffLevel; 8 copies the bokeh canvas; the rest copy.
Shader "Hidden/ImageEffects/DofFocus" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _DefocusImage ("", 2D) = "black" { }
    _MediumResBlur ("", 2D) = "black" { }
    _ForegroundDefocus ("", 2D) = "black" { }
    _FocusCurve ("", Vector) = (1, 1, 0, 0.1)
    _InvSourceSize ("", Vector) = (0.01, 0.01, 0, 0)
    _CutoffLevel ("", Vector) = (0.1, 0.55, 0.95, 0)
    _ForegroundSpread ("", Float) = 1.15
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { vec4 c = texture(_MainTex, v_UV); vec4 blurred = texture(_DefocusImage, v_UV); o_Color = vec4(mix(c.rgb, blurred.rgb, clamp(c.a, 0.0, 1.0)), c.a); }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { vec4 c = texture(_MainTex, v_UV); vec4 blurred = texture(_DefocusImage, v_UV); o_Color = vec4(mix(c.rgb, blurred.rgb, clamp(c.a, 0.0, 1.0)), c.a); }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { vec4 f = texture(_ForegroundDefocus, v_UV); o_Color = vec4(mix(texture(_MainTex, v_UV).rgb, vec3(0.0, 1.0, 0.0), f.a * 0.5), 1.0); }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { vec4 f = texture(_ForegroundDefocus, v_UV); o_Color = vec4(mix(texture(_MainTex, v_UV).rgb, vec3(0.0, 1.0, 0.0), f.a * 0.5), 1.0); }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(mix(c.rgb, vec3(1.0, 0.0, 0.0), clamp(c.a, 0.0, 1.0) * 0.5), c.a); }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(mix(c.rgb, vec3(1.0, 0.0, 0.0), clamp(c.a, 0.0, 1.0) * 0.5), c.a); }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main()
{
    vec4 c = texture(_MainTex, v_UV);
    float depth = Linear01Depth(v_UV);
    float beyond = depth - _FocusCurve.w;
    float amount = beyond > 0.0 ? max(beyond - _FocusCurve.z, 0.0) * _FocusCurve.y : max(-beyond - _FocusCurve.z, 0.0) * _FocusCurve.x;
    o_Color = vec4(c.rgb, clamp(amount, 0.0, 1.0));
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main()
{
    vec4 c = texture(_MainTex, v_UV);
    float depth = Linear01Depth(v_UV);
    float beyond = depth - _FocusCurve.w;
    float amount = beyond > 0.0 ? max(beyond - _FocusCurve.z, 0.0) * _FocusCurve.y : max(-beyond - _FocusCurve.z, 0.0) * _FocusCurve.x;
    o_Color = vec4(c.rgb, clamp(amount, 0.0, 1.0));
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { vec4 c = texture(_MainTex, v_UV); vec4 f = texture(_ForegroundDefocus, v_UV); o_Color = vec4(mix(c.rgb, f.rgb, clamp(f.a * _ForegroundSpread.x, 0.0, 1.0)), c.a); }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { vec4 c = texture(_MainTex, v_UV); vec4 f = texture(_ForegroundDefocus, v_UV); o_Color = vec4(mix(c.rgb, f.rgb, clamp(f.a * _ForegroundSpread.x, 0.0, 1.0)), c.a); }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { o_Color = texture(_MainTex, v_UV); }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { o_Color = texture(_MainTex, v_UV); }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { vec2 t = _InvSourceSize.xy * 0.5; o_Color = (texture(_MainTex, v_UV - t) + texture(_MainTex, v_UV + t) + texture(_MainTex, v_UV + vec2(t.x, -t.y)) + texture(_MainTex, v_UV + vec2(-t.x, t.y))) * 0.25; }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { vec2 t = _InvSourceSize.xy * 0.5; o_Color = (texture(_MainTex, v_UV - t) + texture(_MainTex, v_UV + t) + texture(_MainTex, v_UV + vec2(t.x, -t.y)) + texture(_MainTex, v_UV + vec2(-t.x, t.y))) * 0.25; }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { o_Color = texture(_MainTex, v_UV); }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { o_Color = texture(_MainTex, v_UV); }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { o_Color = texture(_MainTex, v_UV); }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { o_Color = texture(_MainTex, v_UV); }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { o_Color = texture(_MainTex, v_UV); }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { o_Color = texture(_MainTex, v_UV); }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { o_Color = texture(_MainTex, v_UV); }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { o_Color = texture(_MainTex, v_UV); }
#endif
" }
      }
    }
    // Pass 11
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { vec4 c = texture(_MainTex, v_UV); float l = dot(c.rgb, vec3(0.299, 0.587, 0.114)); o_Color = l > _CutoffLevel.y && c.a > _CutoffLevel.x ? vec4(c.rgb, c.a) : vec4(0.0); }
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
uniform sampler2D _DefocusImage;
uniform sampler2D _MediumResBlur;
uniform sampler2D _ForegroundDefocus;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _InvSourceSize;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _ForegroundSpread;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
void main() { vec4 c = texture(_MainTex, v_UV); float l = dot(c.rgb, vec3(0.299, 0.587, 0.114)); o_Color = l > _CutoffLevel.y && c.a > _CutoffLevel.x ? vec4(c.rgb, c.a) : vec4(0.0); }
#endif
" }
      }
    }
  }
  Fallback Off
}
