// The image stretched from the adapted luminance range in _AdaptedLuminance (red low, green high)
// to the whole range.
Shader "Hidden/ImageEffects/ContrastStretchApply" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _AdaptedLuminance ("", 2D) = "black" { }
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
uniform sampler2D _AdaptedLuminance;
void main() { vec2 range = texture(_AdaptedLuminance, vec2(0.5)).rg; vec4 c = texture(_MainTex, v_UV); o_Color = vec4((c.rgb - range.x) / max(range.y - range.x, 0.001), c.a); }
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
uniform sampler2D _AdaptedLuminance;
void main() { vec2 range = texture(_AdaptedLuminance, vec2(0.5)).rg; vec4 c = texture(_MainTex, v_UV); o_Color = vec4((c.rgb - range.x) / max(range.y - range.x, 0.001), c.a); }
#endif
" }
      }
    }
  }
  Fallback Off
}
