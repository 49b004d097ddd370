// Light halos: a glow that falls off from the octagon's centre (texture coordinate 0.5, 0.5)
// to its rim, in the vertex colour, added to the image.
Shader "Hidden/Internal-Halo" {
  SubShader {
    Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
    Pass {
      Cull Off ZWrite Off ZTest Always
      Blend One One
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
out lowp vec4 v_Color;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;

in lowp vec4 v_Color;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    highp float glow = clamp(1.0 - 2.0 * length(v_UV - vec2(0.5)), 0.0, 1.0);
    o_Color = v_Color * (glow * glow);
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
varying lowp vec4 v_Color;
varying highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;

varying lowp vec4 v_Color;
varying highp vec2 v_UV;
void main()
{
    highp float glow = clamp(1.0 - 2.0 * length(v_UV - vec2(0.5)), 0.0, 1.0);
    gl_FragColor = v_Color * (glow * glow);
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
out lowp vec4 v_Color;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;

in lowp vec4 v_Color;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    highp float glow = clamp(1.0 - 2.0 * length(v_UV - vec2(0.5)), 0.0, 1.0);
    o_Color = v_Color * (glow * glow);
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
varying lowp vec4 v_Color;
varying highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;

varying lowp vec4 v_Color;
varying highp vec2 v_UV;
void main()
{
    highp float glow = clamp(1.0 - 2.0 * length(v_UV - vec2(0.5)), 0.0, 1.0);
    gl_FragColor = v_Color * (glow * glow);
}
#endif
" }
      }
    }
  }
}
