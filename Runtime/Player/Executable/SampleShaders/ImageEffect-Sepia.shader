// The image in sepia: its grey tinted (1.191, 0.989, 0.696) and kept in range.
Shader "Hidden/ImageEffects/Sepia" {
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
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(clamp(Luma(c.rgb) * vec3(1.191, 0.989, 0.696), 0.0, 1.0), c.a); }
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
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(clamp(Luma(c.rgb) * vec3(1.191, 0.989, 0.696), 0.0, 1.0), c.a); }
#endif
" }
      }
    }
  }
  Fallback Off
}
