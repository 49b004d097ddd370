// One colour replaced: pixels near _SelectFromColor move towards _SelectToColor.
Shader "Hidden/ImageEffects/SelectiveColor" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _SelectFromColor ("", Color) = (1, 1, 1, 1)
    _SelectToColor ("", Color) = (1, 1, 1, 1)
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
uniform highp vec4 _SelectFromColor;
uniform highp vec4 _SelectToColor;
void main() { vec4 c = texture(_MainTex, v_UV); float near = clamp(1.0 - distance(c.rgb, _SelectFromColor.rgb) * 4.0, 0.0, 1.0); o_Color = vec4(mix(c.rgb, _SelectToColor.rgb, near), c.a); }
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
uniform highp vec4 _SelectFromColor;
uniform highp vec4 _SelectToColor;
void main() { vec4 c = texture(_MainTex, v_UV); float near = clamp(1.0 - distance(c.rgb, _SelectFromColor.rgb) * 4.0, 0.0, 1.0); o_Color = vec4(mix(c.rgb, _SelectToColor.rgb, near), c.a); }
#endif
" }
      }
    }
  }
  Fallback Off
}
