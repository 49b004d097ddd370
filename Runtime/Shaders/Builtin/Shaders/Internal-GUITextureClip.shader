// Textures the immediate-mode GUI draws: the texture times the vertex colour, cut to the GUI's
// clip rectangle by the clip texture, which is opaque inside the rectangle and clear outside.
Shader "Hidden/Internal-GUITextureClip" {
  Properties {
    _MainTex ("Texture", 2D) = "white" { }
  }
  SubShader {
    Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
    Pass {
      Cull Off ZWrite Off ZTest Always
      Blend SrcAlpha OneMinusSrcAlpha
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _GUIClipTextureMatrix;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
out lowp vec4 v_Color;
out highp vec2 v_UV;
out highp vec2 v_ClipUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
    v_UV = _glesMultiTexCoord0.xy;
    v_ClipUV = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;

in lowp vec4 v_Color;
in highp vec2 v_UV;
in highp vec2 v_ClipUV;
out lowp vec4 o_Color;
void main()
{
    lowp vec4 color = texture(_MainTex, v_UV) * v_Color;
    o_Color = vec4(color.rgb, color.a * texture(_GUIClipTexture, v_ClipUV).a);
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _GUIClipTextureMatrix;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
varying lowp vec4 v_Color;
varying highp vec2 v_UV;
varying highp vec2 v_ClipUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
    v_UV = _glesMultiTexCoord0.xy;
    v_ClipUV = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;

varying lowp vec4 v_Color;
varying highp vec2 v_UV;
varying highp vec2 v_ClipUV;

void main()
{
    lowp vec4 color = texture2D(_MainTex, v_UV) * v_Color;
    gl_FragColor = vec4(color.rgb, color.a * texture2D(_GUIClipTexture, v_ClipUV).a);
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _GUIClipTextureMatrix;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
out lowp vec4 v_Color;
out highp vec2 v_UV;
out highp vec2 v_ClipUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
    v_UV = _glesMultiTexCoord0.xy;
    v_ClipUV = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;

in lowp vec4 v_Color;
in highp vec2 v_UV;
in highp vec2 v_ClipUV;
out lowp vec4 o_Color;
void main()
{
    lowp vec4 color = texture(_MainTex, v_UV) * v_Color;
    o_Color = vec4(color.rgb, color.a * texture(_GUIClipTexture, v_ClipUV).a);
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _GUIClipTextureMatrix;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
varying lowp vec4 v_Color;
varying highp vec2 v_UV;
varying highp vec2 v_ClipUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
    v_UV = _glesMultiTexCoord0.xy;
    v_ClipUV = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;

varying lowp vec4 v_Color;
varying highp vec2 v_UV;
varying highp vec2 v_ClipUV;

void main()
{
    lowp vec4 color = texture2D(_MainTex, v_UV) * v_Color;
    gl_FragColor = vec4(color.rgb, color.a * texture2D(_GUIClipTexture, v_ClipUV).a);
}
#endif
" }
      }
    }
  }
}
