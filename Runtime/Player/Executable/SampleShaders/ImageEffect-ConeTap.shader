// The cone blur: the average of the four taps the multi-tap blit hands over as texture coordinates.
Shader "Hidden/ImageEffects/ConeTap" {
  Properties {
    _MainTex ("", 2D) = "white" { }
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
in highp vec4 _glesMultiTexCoord1;
in highp vec4 _glesMultiTexCoord2;
in highp vec4 _glesMultiTexCoord3;
out highp vec2 v_UV;
out highp vec2 v_Taps[4];
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
    v_Taps[0] = _glesMultiTexCoord0.xy;
    v_Taps[1] = _glesMultiTexCoord1.xy;
    v_Taps[2] = _glesMultiTexCoord2.xy;
    v_Taps[3] = _glesMultiTexCoord3.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _MainTex;
in highp vec2 v_Taps[4];
void main() { o_Color = (texture(_MainTex, v_Taps[0]) + texture(_MainTex, v_Taps[1]) + texture(_MainTex, v_Taps[2]) + texture(_MainTex, v_Taps[3])) * 0.25; }
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
in highp vec4 _glesMultiTexCoord2;
in highp vec4 _glesMultiTexCoord3;
out highp vec2 v_UV;
out highp vec2 v_Taps[4];
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
    v_Taps[0] = _glesMultiTexCoord0.xy;
    v_Taps[1] = _glesMultiTexCoord1.xy;
    v_Taps[2] = _glesMultiTexCoord2.xy;
    v_Taps[3] = _glesMultiTexCoord3.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _MainTex;
in highp vec2 v_Taps[4];
void main() { o_Color = (texture(_MainTex, v_Taps[0]) + texture(_MainTex, v_Taps[1]) + texture(_MainTex, v_Taps[2]) + texture(_MainTex, v_Taps[3])) * 0.25; }
#endif
" }
      }
    }
  }
  Fallback Off
}
