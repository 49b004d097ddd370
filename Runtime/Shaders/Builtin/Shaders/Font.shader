// Text as fonts draw it: the vertex colour times the material's colour, its alpha the glyph's
// coverage in the font texture, unlit, blended over what is behind.
Shader "GUI/Text Shader" {
  Properties {
    _MainTex ("Font Texture", 2D) = "white" { }
    _Color ("Text Color", Color) = (1, 1, 1, 1)
  }
  SubShader {
    Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
    Pass {
      Cull Off ZWrite Off
      Blend SrcAlpha OneMinusSrcAlpha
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
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in lowp vec4 v_Color;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    lowp vec4 color = v_Color * _Color;
    o_Color = vec4(color.rgb, color.a * texture(_MainTex, v_UV).a);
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
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying lowp vec4 v_Color;
varying highp vec2 v_UV;
void main()
{
    lowp vec4 color = v_Color * _Color;
    gl_FragColor = vec4(color.rgb, color.a * texture2D(_MainTex, v_UV).a);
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
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in lowp vec4 v_Color;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    lowp vec4 color = v_Color * _Color;
    o_Color = vec4(color.rgb, color.a * texture(_MainTex, v_UV).a);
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
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying lowp vec4 v_Color;
varying highp vec2 v_UV;
void main()
{
    lowp vec4 color = v_Color * _Color;
    gl_FragColor = vec4(color.rgb, color.a * texture2D(_MainTex, v_UV).a);
}
#endif
" }
      }
    }
  }
}
