// The default surface: the texture times the colour, lit by the main directional light over the
// scene's ambient colour, with the realtime GI's bounced light where the renderer has a realtime
// lightmap (DYNAMICLIGHTMAP_ON), and its emission colour added. Its Meta pass gives the realtime GI
// the surface's albedo and emission laid out in lightmap space.
Shader "Standard" {
  Properties {
    _MainTex ("Albedo", 2D) = "white" { }
    _Color ("Colour", Color) = (1, 1, 1, 1)
    _EmissionColor ("Emission", Color) = (0, 0, 0, 1)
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
uniform highp vec4 orlen_DynamicLightmapST;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
out highp vec3 v_WorldNormal;
out highp vec3 v_WorldPosition;
out highp vec2 v_UV;
out highp vec2 v_DynamicLightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
    v_DynamicLightmapUV = _glesMultiTexCoord1.xy * orlen_DynamicLightmapST.xy + orlen_DynamicLightmapST.zw;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform mediump vec4 _EmissionColor;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 glstate_lightmodel_ambient;
in highp vec3 v_WorldNormal;
in highp vec3 v_WorldPosition;
in highp vec2 v_UV;
in highp vec2 v_DynamicLightmapUV;
out lowp vec4 o_Color;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    mediump vec4 albedo = texture(_MainTex, v_UV) * _Color;
    mediump vec3 indirect = vec3(0.0);
    o_Color = vec4(albedo.rgb * (_LightColor0.rgb * diffuse + glstate_lightmodel_ambient.rgb * 2.0 + indirect) + _EmissionColor.rgb, albedo.a);
}
#endif
" }
        SubProgram "gles3" { Keywords { "DYNAMICLIGHTMAP_ON" } "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 orlen_DynamicLightmapST;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
out highp vec3 v_WorldNormal;
out highp vec3 v_WorldPosition;
out highp vec2 v_UV;
out highp vec2 v_DynamicLightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
    v_DynamicLightmapUV = _glesMultiTexCoord1.xy * orlen_DynamicLightmapST.xy + orlen_DynamicLightmapST.zw;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform mediump vec4 _EmissionColor;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 glstate_lightmodel_ambient;
uniform sampler2D orlen_DynamicLightmap;
uniform mediump vec4 orlen_DynamicLightmap_HDR;
in highp vec3 v_WorldNormal;
in highp vec3 v_WorldPosition;
in highp vec2 v_UV;
in highp vec2 v_DynamicLightmapUV;
out lowp vec4 o_Color;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    mediump vec4 albedo = texture(_MainTex, v_UV) * _Color;
    // The realtime GI's bounced light: RGBM, decoded as its decode values say.
    mediump vec4 rgbm = texture(orlen_DynamicLightmap, v_DynamicLightmapUV);
    mediump vec3 indirect = rgbm.rgb * pow(orlen_DynamicLightmap_HDR.x * rgbm.a, orlen_DynamicLightmap_HDR.y);
    o_Color = vec4(albedo.rgb * (_LightColor0.rgb * diffuse + glstate_lightmodel_ambient.rgb * 2.0 + indirect) + _EmissionColor.rgb, albedo.a);
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 orlen_DynamicLightmapST;
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
varying highp vec3 v_WorldNormal;
varying highp vec3 v_WorldPosition;
varying highp vec2 v_UV;
varying highp vec2 v_DynamicLightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
    v_DynamicLightmapUV = _glesMultiTexCoord1.xy * orlen_DynamicLightmapST.xy + orlen_DynamicLightmapST.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform mediump vec4 _EmissionColor;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 glstate_lightmodel_ambient;
varying highp vec3 v_WorldNormal;
varying highp vec3 v_WorldPosition;
varying highp vec2 v_UV;
varying highp vec2 v_DynamicLightmapUV;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    mediump vec4 albedo = texture2D(_MainTex, v_UV) * _Color;
    mediump vec3 indirect = vec3(0.0);
    gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * diffuse + glstate_lightmodel_ambient.rgb * 2.0 + indirect) + _EmissionColor.rgb, albedo.a);
}
#endif
" }
        SubProgram "gles" { Keywords { "DYNAMICLIGHTMAP_ON" } "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 orlen_DynamicLightmapST;
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
varying highp vec3 v_WorldNormal;
varying highp vec3 v_WorldPosition;
varying highp vec2 v_UV;
varying highp vec2 v_DynamicLightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
    v_DynamicLightmapUV = _glesMultiTexCoord1.xy * orlen_DynamicLightmapST.xy + orlen_DynamicLightmapST.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform mediump vec4 _EmissionColor;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 glstate_lightmodel_ambient;
uniform sampler2D orlen_DynamicLightmap;
uniform mediump vec4 orlen_DynamicLightmap_HDR;
varying highp vec3 v_WorldNormal;
varying highp vec3 v_WorldPosition;
varying highp vec2 v_UV;
varying highp vec2 v_DynamicLightmapUV;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    mediump vec4 albedo = texture2D(_MainTex, v_UV) * _Color;
    // The realtime GI's bounced light: RGBM, decoded as its decode values say.
    mediump vec4 rgbm = texture2D(orlen_DynamicLightmap, v_DynamicLightmapUV);
    mediump vec3 indirect = rgbm.rgb * pow(orlen_DynamicLightmap_HDR.x * rgbm.a, orlen_DynamicLightmap_HDR.y);
    gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * diffuse + glstate_lightmodel_ambient.rgb * 2.0 + indirect) + _EmissionColor.rgb, albedo.a);
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 orlen_DynamicLightmapST;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
out highp vec3 v_WorldNormal;
out highp vec3 v_WorldPosition;
out highp vec2 v_UV;
out highp vec2 v_DynamicLightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
    v_DynamicLightmapUV = _glesMultiTexCoord1.xy * orlen_DynamicLightmapST.xy + orlen_DynamicLightmapST.zw;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform mediump vec4 _EmissionColor;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 glstate_lightmodel_ambient;
in highp vec3 v_WorldNormal;
in highp vec3 v_WorldPosition;
in highp vec2 v_UV;
in highp vec2 v_DynamicLightmapUV;
out lowp vec4 o_Color;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    mediump vec4 albedo = texture(_MainTex, v_UV) * _Color;
    mediump vec3 indirect = vec3(0.0);
    o_Color = vec4(albedo.rgb * (_LightColor0.rgb * diffuse + glstate_lightmodel_ambient.rgb * 2.0 + indirect) + _EmissionColor.rgb, albedo.a);
}
#endif
" }
        SubProgram "gles3" { Keywords { "DYNAMICLIGHTMAP_ON" } "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 orlen_DynamicLightmapST;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
out highp vec3 v_WorldNormal;
out highp vec3 v_WorldPosition;
out highp vec2 v_UV;
out highp vec2 v_DynamicLightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
    v_DynamicLightmapUV = _glesMultiTexCoord1.xy * orlen_DynamicLightmapST.xy + orlen_DynamicLightmapST.zw;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform mediump vec4 _EmissionColor;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 glstate_lightmodel_ambient;
uniform sampler2D orlen_DynamicLightmap;
uniform mediump vec4 orlen_DynamicLightmap_HDR;
in highp vec3 v_WorldNormal;
in highp vec3 v_WorldPosition;
in highp vec2 v_UV;
in highp vec2 v_DynamicLightmapUV;
out lowp vec4 o_Color;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    mediump vec4 albedo = texture(_MainTex, v_UV) * _Color;
    // The realtime GI's bounced light: RGBM, decoded as its decode values say.
    mediump vec4 rgbm = texture(orlen_DynamicLightmap, v_DynamicLightmapUV);
    mediump vec3 indirect = rgbm.rgb * pow(orlen_DynamicLightmap_HDR.x * rgbm.a, orlen_DynamicLightmap_HDR.y);
    o_Color = vec4(albedo.rgb * (_LightColor0.rgb * diffuse + glstate_lightmodel_ambient.rgb * 2.0 + indirect) + _EmissionColor.rgb, albedo.a);
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 orlen_DynamicLightmapST;
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
varying highp vec3 v_WorldNormal;
varying highp vec3 v_WorldPosition;
varying highp vec2 v_UV;
varying highp vec2 v_DynamicLightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
    v_DynamicLightmapUV = _glesMultiTexCoord1.xy * orlen_DynamicLightmapST.xy + orlen_DynamicLightmapST.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform mediump vec4 _EmissionColor;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 glstate_lightmodel_ambient;
varying highp vec3 v_WorldNormal;
varying highp vec3 v_WorldPosition;
varying highp vec2 v_UV;
varying highp vec2 v_DynamicLightmapUV;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    mediump vec4 albedo = texture2D(_MainTex, v_UV) * _Color;
    mediump vec3 indirect = vec3(0.0);
    gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * diffuse + glstate_lightmodel_ambient.rgb * 2.0 + indirect) + _EmissionColor.rgb, albedo.a);
}
#endif
" }
        SubProgram "gles" { Keywords { "DYNAMICLIGHTMAP_ON" } "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 orlen_DynamicLightmapST;
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
varying highp vec3 v_WorldNormal;
varying highp vec3 v_WorldPosition;
varying highp vec2 v_UV;
varying highp vec2 v_DynamicLightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
    v_DynamicLightmapUV = _glesMultiTexCoord1.xy * orlen_DynamicLightmapST.xy + orlen_DynamicLightmapST.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform mediump vec4 _EmissionColor;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 glstate_lightmodel_ambient;
uniform sampler2D orlen_DynamicLightmap;
uniform mediump vec4 orlen_DynamicLightmap_HDR;
varying highp vec3 v_WorldNormal;
varying highp vec3 v_WorldPosition;
varying highp vec2 v_UV;
varying highp vec2 v_DynamicLightmapUV;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    mediump vec4 albedo = texture2D(_MainTex, v_UV) * _Color;
    // The realtime GI's bounced light: RGBM, decoded as its decode values say.
    mediump vec4 rgbm = texture2D(orlen_DynamicLightmap, v_DynamicLightmapUV);
    mediump vec3 indirect = rgbm.rgb * pow(orlen_DynamicLightmap_HDR.x * rgbm.a, orlen_DynamicLightmap_HDR.y);
    gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * diffuse + glstate_lightmodel_ambient.rgb * 2.0 + indirect) + _EmissionColor.rgb, albedo.a);
}
#endif
" }
      }
    }
    Pass {
      Name "META"
      Tags { "LightMode" = "Meta" }
      Cull Off
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 orlen_LightmapST;
uniform highp vec4 orlen_DynamicLightmapST;
uniform highp vec4 orlen_MetaVertexControl;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
out highp vec2 v_UV;
void main()
{
    // The surface laid out in lightmap space: the static lightmap's placement for the first
    // control, the realtime one's for the second.
    highp vec2 staticUV = _glesMultiTexCoord1.xy * orlen_LightmapST.xy + orlen_LightmapST.zw;
    highp vec2 realtimeUV = _glesMultiTexCoord1.xy * orlen_DynamicLightmapST.xy + orlen_DynamicLightmapST.zw;
    highp vec2 uv = orlen_MetaVertexControl.x > 0.0 ? staticUV : realtimeUV;
    gl_Position = glstate_matrix_mvp * vec4(uv, 0.0, 1.0);
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform mediump vec4 _EmissionColor;
uniform mediump vec4 orlen_MetaFragmentControl;
uniform mediump float orlen_OneOverOutputBoost;
uniform mediump float orlen_MaxOutputValue;
uniform mediump float orlen_UseLinearSpace;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    mediump vec3 albedo = (texture(_MainTex, v_UV) * _Color).rgb;
    // In gamma space the kit still wants linear colours.
    mediump vec3 linearAlbedo = orlen_UseLinearSpace > 0.5 ? albedo : albedo * albedo;
    mediump vec3 boosted = clamp(pow(linearAlbedo, vec3(orlen_OneOverOutputBoost)), vec3(0.0), vec3(orlen_MaxOutputValue));
    mediump vec4 colour = vec4(0.0, 0.0, 0.0, 1.0);
    if (orlen_MetaFragmentControl.x > 0.0)
        colour = vec4(boosted, 1.0);
    if (orlen_MetaFragmentControl.y > 0.0)
        colour = vec4(_EmissionColor.rgb, 1.0);
    o_Color = colour;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 orlen_LightmapST;
uniform highp vec4 orlen_DynamicLightmapST;
uniform highp vec4 orlen_MetaVertexControl;
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
varying highp vec2 v_UV;
void main()
{
    // The surface laid out in lightmap space: the static lightmap's placement for the first
    // control, the realtime one's for the second.
    highp vec2 staticUV = _glesMultiTexCoord1.xy * orlen_LightmapST.xy + orlen_LightmapST.zw;
    highp vec2 realtimeUV = _glesMultiTexCoord1.xy * orlen_DynamicLightmapST.xy + orlen_DynamicLightmapST.zw;
    highp vec2 uv = orlen_MetaVertexControl.x > 0.0 ? staticUV : realtimeUV;
    gl_Position = glstate_matrix_mvp * vec4(uv, 0.0, 1.0);
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform mediump vec4 _EmissionColor;
uniform mediump vec4 orlen_MetaFragmentControl;
uniform mediump float orlen_OneOverOutputBoost;
uniform mediump float orlen_MaxOutputValue;
uniform mediump float orlen_UseLinearSpace;
varying highp vec2 v_UV;
void main()
{
    mediump vec3 albedo = (texture2D(_MainTex, v_UV) * _Color).rgb;
    // In gamma space the kit still wants linear colours.
    mediump vec3 linearAlbedo = orlen_UseLinearSpace > 0.5 ? albedo : albedo * albedo;
    mediump vec3 boosted = clamp(pow(linearAlbedo, vec3(orlen_OneOverOutputBoost)), vec3(0.0), vec3(orlen_MaxOutputValue));
    mediump vec4 colour = vec4(0.0, 0.0, 0.0, 1.0);
    if (orlen_MetaFragmentControl.x > 0.0)
        colour = vec4(boosted, 1.0);
    if (orlen_MetaFragmentControl.y > 0.0)
        colour = vec4(_EmissionColor.rgb, 1.0);
    gl_FragColor = colour;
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
uniform highp vec4 orlen_MetaVertexControl;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
out highp vec2 v_UV;
void main()
{
    // The surface laid out in lightmap space: the static lightmap's placement for the first
    // control, the realtime one's for the second.
    highp vec2 staticUV = _glesMultiTexCoord1.xy * orlen_LightmapST.xy + orlen_LightmapST.zw;
    highp vec2 realtimeUV = _glesMultiTexCoord1.xy * orlen_DynamicLightmapST.xy + orlen_DynamicLightmapST.zw;
    highp vec2 uv = orlen_MetaVertexControl.x > 0.0 ? staticUV : realtimeUV;
    gl_Position = glstate_matrix_mvp * vec4(uv, 0.0, 1.0);
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform mediump vec4 _EmissionColor;
uniform mediump vec4 orlen_MetaFragmentControl;
uniform mediump float orlen_OneOverOutputBoost;
uniform mediump float orlen_MaxOutputValue;
uniform mediump float orlen_UseLinearSpace;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    mediump vec3 albedo = (texture(_MainTex, v_UV) * _Color).rgb;
    // In gamma space the kit still wants linear colours.
    mediump vec3 linearAlbedo = orlen_UseLinearSpace > 0.5 ? albedo : albedo * albedo;
    mediump vec3 boosted = clamp(pow(linearAlbedo, vec3(orlen_OneOverOutputBoost)), vec3(0.0), vec3(orlen_MaxOutputValue));
    mediump vec4 colour = vec4(0.0, 0.0, 0.0, 1.0);
    if (orlen_MetaFragmentControl.x > 0.0)
        colour = vec4(boosted, 1.0);
    if (orlen_MetaFragmentControl.y > 0.0)
        colour = vec4(_EmissionColor.rgb, 1.0);
    o_Color = colour;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 orlen_LightmapST;
uniform highp vec4 orlen_DynamicLightmapST;
uniform highp vec4 orlen_MetaVertexControl;
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
varying highp vec2 v_UV;
void main()
{
    // The surface laid out in lightmap space: the static lightmap's placement for the first
    // control, the realtime one's for the second.
    highp vec2 staticUV = _glesMultiTexCoord1.xy * orlen_LightmapST.xy + orlen_LightmapST.zw;
    highp vec2 realtimeUV = _glesMultiTexCoord1.xy * orlen_DynamicLightmapST.xy + orlen_DynamicLightmapST.zw;
    highp vec2 uv = orlen_MetaVertexControl.x > 0.0 ? staticUV : realtimeUV;
    gl_Position = glstate_matrix_mvp * vec4(uv, 0.0, 1.0);
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform mediump vec4 _EmissionColor;
uniform mediump vec4 orlen_MetaFragmentControl;
uniform mediump float orlen_OneOverOutputBoost;
uniform mediump float orlen_MaxOutputValue;
uniform mediump float orlen_UseLinearSpace;
varying highp vec2 v_UV;
void main()
{
    mediump vec3 albedo = (texture2D(_MainTex, v_UV) * _Color).rgb;
    // In gamma space the kit still wants linear colours.
    mediump vec3 linearAlbedo = orlen_UseLinearSpace > 0.5 ? albedo : albedo * albedo;
    mediump vec3 boosted = clamp(pow(linearAlbedo, vec3(orlen_OneOverOutputBoost)), vec3(0.0), vec3(orlen_MaxOutputValue));
    mediump vec4 colour = vec4(0.0, 0.0, 0.0, 1.0);
    if (orlen_MetaFragmentControl.x > 0.0)
        colour = vec4(boosted, 1.0);
    if (orlen_MetaFragmentControl.y > 0.0)
        colour = vec4(_EmissionColor.rgb, 1.0);
    gl_FragColor = colour;
}
#endif
" }
      }
    }
  }
}
