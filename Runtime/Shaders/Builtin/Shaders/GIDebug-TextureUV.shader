// The realtime GI's debug view of one system texture: an RGBM texture decoded by _Decode_HDR, in
// realtime (or, with _StaticUV1, static) lightmap space.
Shader "Hidden/GIDebug/TextureUV" {
  Properties {
    _MainTex ("Texture", 2D) = "white" { }
    _Decode_HDR ("Decode", Color) = (-1, 1, 0, 0)
    _StaticUV1 ("Static UVs", Float) = 0
    _ConvertToLinearSpace ("To linear", Float) = 0
  }
  SubShader {
    Pass {
      ZTest Always
      ZWrite Off
      Cull Off
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 orlen_LightmapST;
uniform highp vec4 orlen_DynamicLightmapST;
uniform mediump float _StaticUV1;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 st = _StaticUV1 > 0.5 ? orlen_LightmapST : orlen_DynamicLightmapST;
    v_UV = _glesMultiTexCoord0.xy * st.xy + st.zw;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Decode_HDR;
uniform mediump float _ConvertToLinearSpace;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    // _Decode_HDR.x above 0 decodes RGBM with that range; the texture shows as it is otherwise.
    mediump vec4 texel = texture(_MainTex, v_UV);
    mediump vec3 colour = _Decode_HDR.x > 0.0 ? texel.rgb * _Decode_HDR.x * texel.a : texel.rgb;
    if (_ConvertToLinearSpace > 0.5)
        colour = colour * colour;
    o_Color = vec4(colour, 1.0);
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 orlen_LightmapST;
uniform highp vec4 orlen_DynamicLightmapST;
uniform mediump float _StaticUV1;
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 st = _StaticUV1 > 0.5 ? orlen_LightmapST : orlen_DynamicLightmapST;
    v_UV = _glesMultiTexCoord0.xy * st.xy + st.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Decode_HDR;
uniform mediump float _ConvertToLinearSpace;
varying highp vec2 v_UV;
void main()
{
    // _Decode_HDR.x above 0 decodes RGBM with that range; the texture shows as it is otherwise.
    mediump vec4 texel = texture2D(_MainTex, v_UV);
    mediump vec3 colour = _Decode_HDR.x > 0.0 ? texel.rgb * _Decode_HDR.x * texel.a : texel.rgb;
    if (_ConvertToLinearSpace > 0.5)
        colour = colour * colour;
    gl_FragColor = vec4(colour, 1.0);
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 orlen_LightmapST;
uniform highp vec4 orlen_DynamicLightmapST;
uniform mediump float _StaticUV1;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 st = _StaticUV1 > 0.5 ? orlen_LightmapST : orlen_DynamicLightmapST;
    v_UV = _glesMultiTexCoord0.xy * st.xy + st.zw;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Decode_HDR;
uniform mediump float _ConvertToLinearSpace;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    // _Decode_HDR.x above 0 decodes RGBM with that range; the texture shows as it is otherwise.
    mediump vec4 texel = texture(_MainTex, v_UV);
    mediump vec3 colour = _Decode_HDR.x > 0.0 ? texel.rgb * _Decode_HDR.x * texel.a : texel.rgb;
    if (_ConvertToLinearSpace > 0.5)
        colour = colour * colour;
    o_Color = vec4(colour, 1.0);
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 orlen_LightmapST;
uniform highp vec4 orlen_DynamicLightmapST;
uniform mediump float _StaticUV1;
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec4 st = _StaticUV1 > 0.5 ? orlen_LightmapST : orlen_DynamicLightmapST;
    v_UV = _glesMultiTexCoord0.xy * st.xy + st.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Decode_HDR;
uniform mediump float _ConvertToLinearSpace;
varying highp vec2 v_UV;
void main()
{
    // _Decode_HDR.x above 0 decodes RGBM with that range; the texture shows as it is otherwise.
    mediump vec4 texel = texture2D(_MainTex, v_UV);
    mediump vec3 colour = _Decode_HDR.x > 0.0 ? texel.rgb * _Decode_HDR.x * texel.a : texel.rgb;
    if (_ConvertToLinearSpace > 0.5)
        colour = colour * colour;
    gl_FragColor = vec4(colour, 1.0);
}
#endif
" }
      }
    }
  }
}
