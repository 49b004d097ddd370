// The screen behind the object, grabbed and shown twice as bright: the cube's surface when the
// sample data is written with -grabpass.
Shader "Orlen/Sample Grab" {
  SubShader {
    Tags { "Queue" = "Transparent" "RenderType" = "Transparent" }
    GrabPass { }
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
precision mediump float;
uniform sampler2D _GrabTexture;
out lowp vec4 o_Color;
void main()
{
    // The grabbed screen under this very pixel, twice as bright.
    o_Color = vec4(texelFetch(_GrabTexture, ivec2(gl_FragCoord.xy), 0).rgb * 2.0, 1.0);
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
uniform sampler2D _GrabTexture;
uniform highp vec4 _ScreenParams;
void main()
{
    gl_FragColor = vec4(texture2D(_GrabTexture, gl_FragCoord.xy / _ScreenParams.xy).rgb * 2.0, 1.0);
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
uniform sampler2D _GrabTexture;
out lowp vec4 o_Color;
void main()
{
    // The grabbed screen under this very pixel, twice as bright.
    o_Color = vec4(texelFetch(_GrabTexture, ivec2(gl_FragCoord.xy), 0).rgb * 2.0, 1.0);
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
uniform sampler2D _GrabTexture;
uniform highp vec4 _ScreenParams;
void main()
{
    gl_FragColor = vec4(texture2D(_GrabTexture, gl_FragCoord.xy / _ScreenParams.xy).rgb * 2.0, 1.0);
}
#endif
" }
      }
    }
  }
}
