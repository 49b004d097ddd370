// The new frame drawn over the accumulation at _AccumOpacity.
Shader "Hidden/ImageEffects/Accumulation" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _EffectSource ("", 2D) = "black" { }
    _AccumOpacity ("", Float) = 0.2
  }
  SubShader {
    // Pass 0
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
uniform highp vec4 _AccumOpacity;
void main() { o_Color = vec4(texture(_MainTex, v_UV).rgb, _AccumOpacity.x); }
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
uniform highp vec4 _AccumOpacity;
void main() { o_Color = vec4(texture(_MainTex, v_UV).rgb, _AccumOpacity.x); }
#endif
" }
      }
    }
  }
  Fallback Off
}
