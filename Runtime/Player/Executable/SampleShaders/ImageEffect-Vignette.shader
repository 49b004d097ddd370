// The image darkened towards its corners by _VignetteAmount.
Shader "Hidden/ImageEffects/Vignette" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _VignetteAmount ("", Float) = 1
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
uniform highp vec4 _VignetteAmount;
void main() { vec2 d = v_UV - 0.5; o_Color = texture(_MainTex, v_UV) * clamp(1.0 - dot(d, d) * 2.0 * _VignetteAmount.x, 0.0, 1.0); }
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
uniform highp vec4 _VignetteAmount;
void main() { vec2 d = v_UV - 0.5; o_Color = texture(_MainTex, v_UV) * clamp(1.0 - dot(d, d) * 2.0 * _VignetteAmount.x, 0.0, 1.0); }
#endif
" }
      }
    }
  }
  Fallback Off
}
