// The image's grey, shifted by _RampShift, through the colour ramp _RampTexture.
Shader "Hidden/ImageEffects/Grayscale" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _RampTexture ("", 2D) = "grey" { }
    _RampShift ("", Float) = 0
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
uniform sampler2D _RampTexture;
uniform highp vec4 _RampShift;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() { vec4 c = texture(_MainTex, v_UV); float grey = Luma(c.rgb); o_Color = vec4(texture(_RampTexture, vec2(clamp(grey + _RampShift.x, 0.0, 1.0), 0.5)).rgb, c.a); }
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
uniform sampler2D _RampTexture;
uniform highp vec4 _RampShift;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() { vec4 c = texture(_MainTex, v_UV); float grey = Luma(c.rgb); o_Color = vec4(texture(_RampTexture, vec2(clamp(grey + _RampShift.x, 0.0, 1.0), 0.5)).rgb, c.a); }
#endif
" }
      }
    }
  }
  Fallback Off
}
