// The default material of UI graphics: the texture (plus the sample offset that makes an
// alpha-only texture white) times the vertex colour and the material's tint, blended over what is
// behind; the canvas's clip rectangle, when on, hides what lies outside it. The depth test follows
// "orlen_GUIZTestMode": always for overlays, less-or-equal among the scene. The stencil and colour
// mask properties are what UI masks set on their copies of the material.
Shader "UI/Default" {
  Properties {
    _MainTex ("Sprite Texture", 2D) = "white" { }
    _Color ("Tint", Color) = (1, 1, 1, 1)
    _StencilComp ("Stencil Comparison", Float) = 8
    _Stencil ("Stencil ID", Float) = 0
    _StencilOp ("Stencil Operation", Float) = 0
    _StencilWriteMask ("Stencil Write Mask", Float) = 255
    _StencilReadMask ("Stencil Read Mask", Float) = 255
    _ColorMask ("Color Mask", Float) = 15
    _UseUIAlphaClip ("Use Alpha Clip", Float) = 0
  }
  SubShader {
    Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" "PreviewType" = "Plane" "CanUseSpriteAtlas" = "True" }
    Pass {
      Stencil { Ref [_Stencil] Comp [_StencilComp] Pass [_StencilOp] ReadMask [_StencilReadMask] WriteMask [_StencilWriteMask] }
      Cull Off ZWrite Off ZTest [orlen_GUIZTestMode]
      ColorMask [_ColorMask]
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
out highp vec2 v_Position;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
    v_UV = _glesMultiTexCoord0.xy;
    v_Position = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _TextureSampleAdd;
uniform highp float _UseClipRect;
uniform highp vec4 _ClipRect;
in lowp vec4 v_Color;
in highp vec2 v_UV;
in highp vec2 v_Position;
out lowp vec4 o_Color;
void main()
{
    lowp vec4 color = (texture(_MainTex, v_UV) + _TextureSampleAdd) * v_Color * _Color;
    if (_UseClipRect > 0.5)
    {
        highp vec2 inside = step(_ClipRect.xy, v_Position) * step(v_Position, _ClipRect.zw);
        color.a *= inside.x * inside.y;
    }
    o_Color = color;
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
varying highp vec2 v_Position;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
    v_UV = _glesMultiTexCoord0.xy;
    v_Position = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _TextureSampleAdd;
uniform highp float _UseClipRect;
uniform highp vec4 _ClipRect;
varying lowp vec4 v_Color;
varying highp vec2 v_UV;
varying highp vec2 v_Position;
void main()
{
    lowp vec4 color = (texture2D(_MainTex, v_UV) + _TextureSampleAdd) * v_Color * _Color;
    if (_UseClipRect > 0.5)
    {
        highp vec2 inside = step(_ClipRect.xy, v_Position) * step(v_Position, _ClipRect.zw);
        color.a *= inside.x * inside.y;
    }
    gl_FragColor = color;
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
out highp vec2 v_Position;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
    v_UV = _glesMultiTexCoord0.xy;
    v_Position = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _TextureSampleAdd;
uniform highp float _UseClipRect;
uniform highp vec4 _ClipRect;
in lowp vec4 v_Color;
in highp vec2 v_UV;
in highp vec2 v_Position;
out lowp vec4 o_Color;
void main()
{
    lowp vec4 color = (texture(_MainTex, v_UV) + _TextureSampleAdd) * v_Color * _Color;
    if (_UseClipRect > 0.5)
    {
        highp vec2 inside = step(_ClipRect.xy, v_Position) * step(v_Position, _ClipRect.zw);
        color.a *= inside.x * inside.y;
    }
    o_Color = color;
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
varying highp vec2 v_Position;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
    v_UV = _glesMultiTexCoord0.xy;
    v_Position = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _TextureSampleAdd;
uniform highp float _UseClipRect;
uniform highp vec4 _ClipRect;
varying lowp vec4 v_Color;
varying highp vec2 v_UV;
varying highp vec2 v_Position;
void main()
{
    lowp vec4 color = (texture2D(_MainTex, v_UV) + _TextureSampleAdd) * v_Color * _Color;
    if (_UseClipRect > 0.5)
    {
        highp vec2 inside = step(_ClipRect.xy, v_Position) * step(v_Position, _ClipRect.zw);
        color.a *= inside.x * inside.y;
    }
    gl_FragColor = color;
}
#endif
" }
      }
    }
  }
}
