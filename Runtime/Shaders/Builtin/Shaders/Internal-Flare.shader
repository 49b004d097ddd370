// Lens-flare elements: the flare texture times the vertex colour, added to the image.
Shader "Hidden/Internal-Flare" {
  Properties {
    _FlareTexture ("Flare", 2D) = "black" { }
  }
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
uniform sampler2D _FlareTexture;
in lowp vec4 v_Color;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    o_Color = texture(_FlareTexture, v_UV) * v_Color;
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
uniform sampler2D _FlareTexture;
varying lowp vec4 v_Color;
varying highp vec2 v_UV;
void main()
{
    gl_FragColor = texture2D(_FlareTexture, v_UV) * v_Color;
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
uniform sampler2D _FlareTexture;
in lowp vec4 v_Color;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    o_Color = texture(_FlareTexture, v_UV) * v_Color;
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
uniform sampler2D _FlareTexture;
varying lowp vec4 v_Color;
varying highp vec2 v_UV;
void main()
{
    gl_FragColor = texture2D(_FlareTexture, v_UV) * v_Color;
}
#endif
" }
      }
    }
  }
}
