// A sky of one colour: the first scene's skybox when the sample data is written with -skybox.
Shader "Orlen/Sample Sky" {
  Properties {
    _Tint ("Tint", Color) = (0.5, 0.5, 0.5, 1)
  }
  SubShader {
    Tags { "Queue" = "Background" "RenderType" = "Background" }
    Pass {
      ZWrite Off Cull Off
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform lowp vec4 _Tint;
out lowp vec4 o_Color;
void main()
{
    o_Color = _Tint;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform lowp vec4 _Tint;
void main()
{
    gl_FragColor = _Tint;
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform lowp vec4 _Tint;
out lowp vec4 o_Color;
void main()
{
    o_Color = _Tint;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform lowp vec4 _Tint;
void main()
{
    gl_FragColor = _Tint;
}
#endif
" }
      }
    }
  }
}
