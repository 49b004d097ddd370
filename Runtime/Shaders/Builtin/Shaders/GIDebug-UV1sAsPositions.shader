// The realtime GI's debug view of a renderer's lightmap triangles.
Shader "Hidden/GIDebug/UV1sAsPositions" {
  Properties {
    _Color ("Colour", Color) = (1, 1, 1, 1)
    _StaticUV1 ("Static UVs", Float) = 0
  }
  SubShader {
    Pass {
      ZTest Always
      ZWrite Off
      Cull Off
      Blend SrcAlpha OneMinusSrcAlpha
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 orlen_LightmapST;
uniform highp vec4 orlen_DynamicLightmapST;
uniform mediump float _StaticUV1;
in highp vec4 _glesMultiTexCoord1;
void main()
{
    // The renderer's lightmap UVs as positions, for its layout over the debug texture.
    highp vec4 st = _StaticUV1 > 0.5 ? orlen_LightmapST : orlen_DynamicLightmapST;
    gl_Position = glstate_matrix_mvp * vec4(_glesMultiTexCoord1.xy * st.xy + st.zw, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform mediump vec4 _Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = _Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 orlen_LightmapST;
uniform highp vec4 orlen_DynamicLightmapST;
uniform mediump float _StaticUV1;
attribute highp vec4 _glesMultiTexCoord1;
void main()
{
    // The renderer's lightmap UVs as positions, for its layout over the debug texture.
    highp vec4 st = _StaticUV1 > 0.5 ? orlen_LightmapST : orlen_DynamicLightmapST;
    gl_Position = glstate_matrix_mvp * vec4(_glesMultiTexCoord1.xy * st.xy + st.zw, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform mediump vec4 _Color;
void main()
{
    gl_FragColor = _Color;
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
in highp vec4 _glesMultiTexCoord1;
void main()
{
    // The renderer's lightmap UVs as positions, for its layout over the debug texture.
    highp vec4 st = _StaticUV1 > 0.5 ? orlen_LightmapST : orlen_DynamicLightmapST;
    gl_Position = glstate_matrix_mvp * vec4(_glesMultiTexCoord1.xy * st.xy + st.zw, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform mediump vec4 _Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = _Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 orlen_LightmapST;
uniform highp vec4 orlen_DynamicLightmapST;
uniform mediump float _StaticUV1;
attribute highp vec4 _glesMultiTexCoord1;
void main()
{
    // The renderer's lightmap UVs as positions, for its layout over the debug texture.
    highp vec4 st = _StaticUV1 > 0.5 ? orlen_LightmapST : orlen_DynamicLightmapST;
    gl_Position = glstate_matrix_mvp * vec4(_glesMultiTexCoord1.xy * st.xy + st.zw, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform mediump vec4 _Color;
void main()
{
    gl_FragColor = _Color;
}
#endif
" }
      }
    }
  }
}
