// The shaders' time inputs as a colour: the cube's surface when the sample data is written with
// -timeshader. Red is the clamped frame time (orlen_DeltaTime.x, at least 0.005 s) times five, green
// the time since the scene loaded (_Time.y) up to one second.
Shader "Orlen/Sample Time" {
  SubShader {
    Pass {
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
precision highp float;
uniform highp vec4 _Time;
uniform highp vec4 orlen_DeltaTime;
out lowp vec4 o_Color;
void main()
{
    o_Color = vec4(orlen_DeltaTime.x * 5.0, min(_Time.y, 1.0), 0.0, 1.0);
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
precision highp float;
uniform highp vec4 _Time;
uniform highp vec4 orlen_DeltaTime;
void main()
{
    gl_FragColor = vec4(orlen_DeltaTime.x * 5.0, min(_Time.y, 1.0), 0.0, 1.0);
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
precision highp float;
uniform highp vec4 _Time;
uniform highp vec4 orlen_DeltaTime;
out lowp vec4 o_Color;
void main()
{
    o_Color = vec4(orlen_DeltaTime.x * 5.0, min(_Time.y, 1.0), 0.0, 1.0);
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
precision highp float;
uniform highp vec4 _Time;
uniform highp vec4 orlen_DeltaTime;
void main()
{
    gl_FragColor = vec4(orlen_DeltaTime.x * 5.0, min(_Time.y, 1.0), 0.0, 1.0);
}
#endif
" }
      }
    }
  }
}
