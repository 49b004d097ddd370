// Lines and shapes in their vertex colours, as drawn by the immediate-mode calls.
Shader "Hidden/Internal-Colored" {
  SubShader {
    Pass {
      ZWrite Off Cull Off
      Blend SrcAlpha OneMinusSrcAlpha
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
out lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 v_Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = v_Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 v_Color;
void main()
{
    gl_FragColor = v_Color;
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
out lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 v_Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = v_Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 v_Color;
void main()
{
    gl_FragColor = v_Color;
}
#endif
" }
      }
    }
  }
}
