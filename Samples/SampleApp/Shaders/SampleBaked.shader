// The sample scene's baked-lit surface: the colour times the scene's lightmap where the renderer
// has one (LIGHTMAP_ON), else times the light probes' spherical harmonics around it. No realtime
// light reaches it.
Shader "Orlen/Sample Baked" {
  Properties {
    _Color ("Colour", Color) = (1, 1, 1, 1)
  }
  SubShader {
    Tags { "RenderType" = "Opaque" }
    Pass {
      Name "FORWARD"
      Tags { "LightMode" = "ForwardBase" }
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec3 v_WorldNormal;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform mediump vec4 _Color;
uniform mediump vec4 orlen_SHAr;
uniform mediump vec4 orlen_SHAg;
uniform mediump vec4 orlen_SHAb;
in highp vec3 v_WorldNormal;
out lowp vec4 o_Color;
void main()
{
    // The light probes' first two bands in the surface's normal direction.
    mediump vec4 n = vec4(normalize(v_WorldNormal), 1.0);
    mediump vec3 probe = vec3(dot(orlen_SHAr, n), dot(orlen_SHAg, n), dot(orlen_SHAb, n));
    o_Color = vec4(_Color.rgb * probe, _Color.a);
}
#endif
" }
        SubProgram "gles3" { Keywords { "LIGHTMAP_ON" } "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 orlen_LightmapST;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_LightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_LightmapUV = _glesMultiTexCoord0.xy * orlen_LightmapST.xy + orlen_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform mediump vec4 _Color;
uniform sampler2D orlen_Lightmap;
uniform mediump vec4 orlen_Lightmap_HDR;
in highp vec2 v_LightmapUV;
out lowp vec4 o_Color;
void main()
{
    // The baked light as its decode values say (the first scales it).
    o_Color = vec4(_Color.rgb * texture(orlen_Lightmap, v_LightmapUV).rgb * orlen_Lightmap_HDR.x, _Color.a);
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
varying highp vec3 v_WorldNormal;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform mediump vec4 _Color;
uniform mediump vec4 orlen_SHAr;
uniform mediump vec4 orlen_SHAg;
uniform mediump vec4 orlen_SHAb;
varying highp vec3 v_WorldNormal;
void main()
{
    // The light probes' first two bands in the surface's normal direction.
    mediump vec4 n = vec4(normalize(v_WorldNormal), 1.0);
    mediump vec3 probe = vec3(dot(orlen_SHAr, n), dot(orlen_SHAg, n), dot(orlen_SHAb, n));
    gl_FragColor = vec4(_Color.rgb * probe, _Color.a);
}
#endif
" }
        SubProgram "gles" { Keywords { "LIGHTMAP_ON" } "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 orlen_LightmapST;
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 v_LightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_LightmapUV = _glesMultiTexCoord0.xy * orlen_LightmapST.xy + orlen_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform mediump vec4 _Color;
uniform sampler2D orlen_Lightmap;
uniform mediump vec4 orlen_Lightmap_HDR;
varying highp vec2 v_LightmapUV;
void main()
{
    // The baked light as its decode values say (the first scales it).
    gl_FragColor = vec4(_Color.rgb * texture2D(orlen_Lightmap, v_LightmapUV).rgb * orlen_Lightmap_HDR.x, _Color.a);
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec3 v_WorldNormal;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform mediump vec4 _Color;
uniform mediump vec4 orlen_SHAr;
uniform mediump vec4 orlen_SHAg;
uniform mediump vec4 orlen_SHAb;
in highp vec3 v_WorldNormal;
out lowp vec4 o_Color;
void main()
{
    // The light probes' first two bands in the surface's normal direction.
    mediump vec4 n = vec4(normalize(v_WorldNormal), 1.0);
    mediump vec3 probe = vec3(dot(orlen_SHAr, n), dot(orlen_SHAg, n), dot(orlen_SHAb, n));
    o_Color = vec4(_Color.rgb * probe, _Color.a);
}
#endif
" }
        SubProgram "gles3" { Keywords { "LIGHTMAP_ON" } "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 orlen_LightmapST;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_LightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_LightmapUV = _glesMultiTexCoord0.xy * orlen_LightmapST.xy + orlen_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform mediump vec4 _Color;
uniform sampler2D orlen_Lightmap;
uniform mediump vec4 orlen_Lightmap_HDR;
in highp vec2 v_LightmapUV;
out lowp vec4 o_Color;
void main()
{
    // The baked light as its decode values say (the first scales it).
    o_Color = vec4(_Color.rgb * texture(orlen_Lightmap, v_LightmapUV).rgb * orlen_Lightmap_HDR.x, _Color.a);
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
varying highp vec3 v_WorldNormal;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform mediump vec4 _Color;
uniform mediump vec4 orlen_SHAr;
uniform mediump vec4 orlen_SHAg;
uniform mediump vec4 orlen_SHAb;
varying highp vec3 v_WorldNormal;
void main()
{
    // The light probes' first two bands in the surface's normal direction.
    mediump vec4 n = vec4(normalize(v_WorldNormal), 1.0);
    mediump vec3 probe = vec3(dot(orlen_SHAr, n), dot(orlen_SHAg, n), dot(orlen_SHAb, n));
    gl_FragColor = vec4(_Color.rgb * probe, _Color.a);
}
#endif
" }
        SubProgram "gles" { Keywords { "LIGHTMAP_ON" } "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 orlen_LightmapST;
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 v_LightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_LightmapUV = _glesMultiTexCoord0.xy * orlen_LightmapST.xy + orlen_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform mediump vec4 _Color;
uniform sampler2D orlen_Lightmap;
uniform mediump vec4 orlen_Lightmap_HDR;
varying highp vec2 v_LightmapUV;
void main()
{
    // The baked light as its decode values say (the first scales it).
    gl_FragColor = vec4(_Color.rgb * texture2D(orlen_Lightmap, v_LightmapUV).rgb * orlen_Lightmap_HDR.x, _Color.a);
}
#endif
" }
      }
    }
  }
}
