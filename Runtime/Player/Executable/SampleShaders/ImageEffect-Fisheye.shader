// The image pushed outwards from its centre by _EffectIntensity.xy times the squared distance.
Shader "Hidden/ImageEffects/Fisheye" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _EffectIntensity ("", Vector) = (0.01, 0.01, 0.01, 0.01)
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
uniform highp vec4 _EffectIntensity;
void main() { vec2 d = v_UV - 0.5; vec2 uv = v_UV - d * dot(d, d) * _EffectIntensity.xy * 8.0; o_Color = texture(_MainTex, uv); }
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
uniform highp vec4 _EffectIntensity;
void main() { vec2 d = v_UV - 0.5; vec2 uv = v_UV - d * dot(d, d) * _EffectIntensity.xy * 8.0; o_Color = texture(_MainTex, uv); }
#endif
" }
      }
    }
  }
  Fallback Off
}
