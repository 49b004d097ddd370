// The adapted range: the previous value in _MainTex moves by _AdaptParams.x towards the current one
// in _CurrentLuminance; the low end stays at most _AdaptParams.y, the high end at least _AdaptParams.z.
Shader "Hidden/ImageEffects/LuminanceAdapt" {
  Properties {
    _MainTex ("", 2D) = "black" { }
    _CurrentLuminance ("", 2D) = "black" { }
    _AdaptParams ("", Vector) = (0.1, 0.2, 0.6, 0)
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
uniform sampler2D _CurrentLuminance;
uniform highp vec4 _AdaptParams;
void main() { vec2 adapted = mix(texture(_MainTex, vec2(0.5)).rg, texture(_CurrentLuminance, vec2(0.5)).rg, _AdaptParams.x); o_Color = vec4(min(adapted.r, _AdaptParams.y), max(adapted.g, _AdaptParams.z), 0.0, 1.0); }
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
uniform sampler2D _CurrentLuminance;
uniform highp vec4 _AdaptParams;
void main() { vec2 adapted = mix(texture(_MainTex, vec2(0.5)).rg, texture(_CurrentLuminance, vec2(0.5)).rg, _AdaptParams.x); o_Color = vec4(min(adapted.r, _AdaptParams.y), max(adapted.g, _AdaptParams.z), 0.0, 1.0); }
#endif
" }
      }
    }
  }
  Fallback Off
}
