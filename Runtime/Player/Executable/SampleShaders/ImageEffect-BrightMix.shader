// The older bloom's bright pass: what lies above _BrightCutoff.x, scaled by _BrightCutoff.y, blended
// towards its grey by _BrightMix.
Shader "Hidden/ImageEffects/BrightMix" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _BrightCutoff ("", Vector) = (0.5, 2, 0, 0)
    _BrightMix ("", Float) = 0.5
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
uniform highp vec4 _BrightCutoff;
uniform highp vec4 _BrightMix;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() { vec4 c = max(texture(_MainTex, v_UV) - _BrightCutoff.x, 0.0) * min(_BrightCutoff.y, 65504.0); o_Color = vec4(mix(c.rgb, vec3(Luma(c.rgb)), _BrightMix.x), c.a); }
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
uniform highp vec4 _BrightCutoff;
uniform highp vec4 _BrightMix;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() { vec4 c = max(texture(_MainTex, v_UV) - _BrightCutoff.x, 0.0) * min(_BrightCutoff.y, 65504.0); o_Color = vec4(mix(c.rgb, vec3(Luma(c.rgb)), _BrightMix.x), c.a); }
#endif
" }
      }
    }
  }
  Fallback Off
}
