// The sample scenes' surface: the texture times the colour, lit by the main directional light
// (N.L, darkened by its collected screen-space shadow) over the scene's ambient colour in the base
// pass; every further pixel light adds its N.L in the additive pass, darkened by a spot light's
// shadow map or a point light's shadow cube. The shadow-caster pass draws it into shadow maps and
// the camera's depth texture.
Shader "Orlen/Sample Lit Textured" {
  Properties {
    _MainTex ("Base (RGB)", 2D) = "white" { }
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
in highp vec4 _glesMultiTexCoord0;
out highp vec3 v_WorldNormal;
out highp vec3 v_WorldPosition;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 glstate_lightmodel_ambient;
in highp vec3 v_WorldNormal;
in highp vec3 v_WorldPosition;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    mediump vec4 albedo = texture(_MainTex, v_UV) * _Color;
    o_Color = vec4(albedo.rgb * (_LightColor0.rgb * diffuse + glstate_lightmodel_ambient.rgb * 2.0), albedo.a);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SHADOWS_SCREEN" } "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
out highp vec3 v_WorldNormal;
out highp vec3 v_WorldPosition;
out highp vec2 v_UV;
out highp vec4 v_Screen;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
    v_Screen = gl_Position;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 glstate_lightmodel_ambient;
uniform highp sampler2D _ShadowMapTexture;
in highp vec3 v_WorldNormal;
in highp vec3 v_WorldPosition;
in highp vec2 v_UV;
in highp vec4 v_Screen;
out lowp vec4 o_Color;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    // The collected shadow of the main light, at this pixel of the screen.
    diffuse *= texture(_ShadowMapTexture, v_Screen.xy / v_Screen.w * 0.5 + 0.5).r;
    mediump vec4 albedo = texture(_MainTex, v_UV) * _Color;
    o_Color = vec4(albedo.rgb * (_LightColor0.rgb * diffuse + glstate_lightmodel_ambient.rgb * 2.0), albedo.a);
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec3 v_WorldNormal;
varying highp vec3 v_WorldPosition;
varying highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 glstate_lightmodel_ambient;
varying highp vec3 v_WorldNormal;
varying highp vec3 v_WorldPosition;
varying highp vec2 v_UV;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    mediump vec4 albedo = texture2D(_MainTex, v_UV) * _Color;
    gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * diffuse + glstate_lightmodel_ambient.rgb * 2.0), albedo.a);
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
in highp vec4 _glesMultiTexCoord0;
out highp vec3 v_WorldNormal;
out highp vec3 v_WorldPosition;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 glstate_lightmodel_ambient;
in highp vec3 v_WorldNormal;
in highp vec3 v_WorldPosition;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    mediump vec4 albedo = texture(_MainTex, v_UV) * _Color;
    o_Color = vec4(albedo.rgb * (_LightColor0.rgb * diffuse + glstate_lightmodel_ambient.rgb * 2.0), albedo.a);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SHADOWS_SCREEN" } "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
out highp vec3 v_WorldNormal;
out highp vec3 v_WorldPosition;
out highp vec2 v_UV;
out highp vec4 v_Screen;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
    v_Screen = gl_Position;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 glstate_lightmodel_ambient;
uniform highp sampler2D _ShadowMapTexture;
in highp vec3 v_WorldNormal;
in highp vec3 v_WorldPosition;
in highp vec2 v_UV;
in highp vec4 v_Screen;
out lowp vec4 o_Color;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    // The collected shadow of the main light, at this pixel of the screen.
    diffuse *= texture(_ShadowMapTexture, v_Screen.xy / v_Screen.w * 0.5 + 0.5).r;
    mediump vec4 albedo = texture(_MainTex, v_UV) * _Color;
    o_Color = vec4(albedo.rgb * (_LightColor0.rgb * diffuse + glstate_lightmodel_ambient.rgb * 2.0), albedo.a);
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec3 v_WorldNormal;
varying highp vec3 v_WorldPosition;
varying highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 glstate_lightmodel_ambient;
varying highp vec3 v_WorldNormal;
varying highp vec3 v_WorldPosition;
varying highp vec2 v_UV;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    mediump vec4 albedo = texture2D(_MainTex, v_UV) * _Color;
    gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * diffuse + glstate_lightmodel_ambient.rgb * 2.0), albedo.a);
}
#endif
" }
      }
    }
    Pass {
      Name "FORWARD_ADD"
      Tags { "LightMode" = "ForwardAdd" }
      ZWrite Off
      Blend One One
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
out highp vec3 v_WorldNormal;
out highp vec3 v_WorldPosition;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_WorldNormal;
in highp vec3 v_WorldPosition;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    mediump vec4 albedo = texture(_MainTex, v_UV) * _Color;
    o_Color = vec4(albedo.rgb * (_LightColor0.rgb * diffuse), albedo.a);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SHADOWS_DEPTH" } "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
out highp vec3 v_WorldNormal;
out highp vec3 v_WorldPosition;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
in highp vec3 v_WorldNormal;
in highp vec3 v_WorldPosition;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    // The spot light's shadow map, compared at this point's place in it.
    diffuse *= mix(_LightShadowData.x, 1.0, textureProj(_ShadowMapTexture, _World2Shadow * vec4(v_WorldPosition, 1.0)));
    mediump vec4 albedo = texture(_MainTex, v_UV) * _Color;
    o_Color = vec4(albedo.rgb * (_LightColor0.rgb * diffuse), albedo.a);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SHADOWS_CUBE" } "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
out highp vec3 v_WorldNormal;
out highp vec3 v_WorldPosition;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
in highp vec3 v_WorldNormal;
in highp vec3 v_WorldPosition;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    // The point light's cube holds the nearest caster's distance (over the range) per direction.
    highp vec3 fromLight = v_WorldPosition - _LightPositionRange.xyz;
    highp float nearest = texture(_ShadowMapTexture, fromLight).r;
    diffuse *= nearest + 0.01 < length(fromLight) * _LightPositionRange.w ? _LightShadowData.x : 1.0;
    mediump vec4 albedo = texture(_MainTex, v_UV) * _Color;
    o_Color = vec4(albedo.rgb * (_LightColor0.rgb * diffuse), albedo.a);
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec3 v_WorldNormal;
varying highp vec3 v_WorldPosition;
varying highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_WorldNormal;
varying highp vec3 v_WorldPosition;
varying highp vec2 v_UV;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    mediump vec4 albedo = texture2D(_MainTex, v_UV) * _Color;
    gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * diffuse), albedo.a);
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
in highp vec4 _glesMultiTexCoord0;
out highp vec3 v_WorldNormal;
out highp vec3 v_WorldPosition;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_WorldNormal;
in highp vec3 v_WorldPosition;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    mediump vec4 albedo = texture(_MainTex, v_UV) * _Color;
    o_Color = vec4(albedo.rgb * (_LightColor0.rgb * diffuse), albedo.a);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SHADOWS_DEPTH" } "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
out highp vec3 v_WorldNormal;
out highp vec3 v_WorldPosition;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
in highp vec3 v_WorldNormal;
in highp vec3 v_WorldPosition;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    // The spot light's shadow map, compared at this point's place in it.
    diffuse *= mix(_LightShadowData.x, 1.0, textureProj(_ShadowMapTexture, _World2Shadow * vec4(v_WorldPosition, 1.0)));
    mediump vec4 albedo = texture(_MainTex, v_UV) * _Color;
    o_Color = vec4(albedo.rgb * (_LightColor0.rgb * diffuse), albedo.a);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SHADOWS_CUBE" } "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
out highp vec3 v_WorldNormal;
out highp vec3 v_WorldPosition;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
in highp vec3 v_WorldNormal;
in highp vec3 v_WorldPosition;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    // The point light's cube holds the nearest caster's distance (over the range) per direction.
    highp vec3 fromLight = v_WorldPosition - _LightPositionRange.xyz;
    highp float nearest = texture(_ShadowMapTexture, fromLight).r;
    diffuse *= nearest + 0.01 < length(fromLight) * _LightPositionRange.w ? _LightShadowData.x : 1.0;
    mediump vec4 albedo = texture(_MainTex, v_UV) * _Color;
    o_Color = vec4(albedo.rgb * (_LightColor0.rgb * diffuse), albedo.a);
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec3 v_WorldNormal;
varying highp vec3 v_WorldPosition;
varying highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
    v_WorldNormal = mat3(_Object2World) * _glesNormal;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform mediump vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_WorldNormal;
varying highp vec3 v_WorldPosition;
varying highp vec2 v_UV;
void main()
{
    // w is 0 for a directional light (xyz towards it), 1 for a point light (xyz its position).
    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - v_WorldPosition * _WorldSpaceLightPos0.w);
    mediump float diffuse = max(dot(normalize(v_WorldNormal), toLight), 0.0);
    mediump vec4 albedo = texture2D(_MainTex, v_UV) * _Color;
    gl_FragColor = vec4(albedo.rgb * (_LightColor0.rgb * diffuse), albedo.a);
}
#endif
" }
      }
    }
    Pass {
      Name "SHADOWCASTER"
      Tags { "LightMode" = "ShadowCaster" }
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 orlen_LightShadowBias;
in highp vec4 _glesVertex;
out highp vec3 v_WorldPosition;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // A directional light's depth bias (y is 1 for it), in its orthographic clip space.
    gl_Position.z += orlen_LightShadowBias.x * orlen_LightShadowBias.y * gl_Position.w;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp vec4 _LightPositionRange;
in highp vec3 v_WorldPosition;
out highp vec4 o_Color;
void main()
{
    o_Color = vec4(0.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SHADOWS_CUBE" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 orlen_LightShadowBias;
in highp vec4 _glesVertex;
out highp vec3 v_WorldPosition;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // A directional light's depth bias (y is 1 for it), in its orthographic clip space.
    gl_Position.z += orlen_LightShadowBias.x * orlen_LightShadowBias.y * gl_Position.w;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp vec4 _LightPositionRange;
in highp vec3 v_WorldPosition;
out highp vec4 o_Color;
void main()
{
    // A point light's cube face stores the distance from the light over its range.
    o_Color = vec4(length(v_WorldPosition - _LightPositionRange.xyz) * _LightPositionRange.w);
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
void main()
{
    gl_FragColor = vec4(0.0);
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 orlen_LightShadowBias;
in highp vec4 _glesVertex;
out highp vec3 v_WorldPosition;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // A directional light's depth bias (y is 1 for it), in its orthographic clip space.
    gl_Position.z += orlen_LightShadowBias.x * orlen_LightShadowBias.y * gl_Position.w;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp vec4 _LightPositionRange;
in highp vec3 v_WorldPosition;
out highp vec4 o_Color;
void main()
{
    o_Color = vec4(0.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SHADOWS_CUBE" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 orlen_LightShadowBias;
in highp vec4 _glesVertex;
out highp vec3 v_WorldPosition;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // A directional light's depth bias (y is 1 for it), in its orthographic clip space.
    gl_Position.z += orlen_LightShadowBias.x * orlen_LightShadowBias.y * gl_Position.w;
    v_WorldPosition = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp vec4 _LightPositionRange;
in highp vec3 v_WorldPosition;
out highp vec4 o_Color;
void main()
{
    // A point light's cube face stores the distance from the light over its range.
    o_Color = vec4(length(v_WorldPosition - _LightPositionRange.xyz) * _LightPositionRange.w);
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
void main()
{
    gl_FragColor = vec4(0.0);
}
#endif
" }
      }
    }
  }
}
