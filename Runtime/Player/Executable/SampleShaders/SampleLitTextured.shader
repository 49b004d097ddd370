// The sample scenes' surface: the texture times the colour, lit by the main directional light
// (N.L) over the scene's ambient colour in the base pass; every further pixel light (a point
// light) adds its N.L in the additive pass.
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
  }
}
