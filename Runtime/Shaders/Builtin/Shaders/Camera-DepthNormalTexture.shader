// The camera's depth-normals texture: opaque objects (by their "RenderType") in view-space normals
// (xy) and 0-1 view depth (zw).
Shader "Hidden/Camera-DepthNormalTexture" {
  SubShader {
    Tags { "RenderType" = "Opaque" }
    Pass {
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _ProjectionParams;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_NormalDepth;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_NormalDepth.xyz = mat3(glstate_matrix_modelview0) * _glesNormal;
    v_NormalDepth.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec4 v_NormalDepth;
out lowp vec4 o_Color;
void main()
{
    // The view-space normal by stereographic projection into xy, the 0-1 depth in two bytes.
    highp vec3 n = normalize(v_NormalDepth.xyz);
    highp vec2 normal = n.xy / ((n.z + 1.0) * 1.7777) * 0.5 + 0.5;
    highp vec2 depth = fract(vec2(1.0, 255.0) * clamp(v_NormalDepth.w, 0.0, 1.0));
    depth.x -= depth.y / 255.0;
    o_Color = vec4(normal, depth);
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _ProjectionParams;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_NormalDepth;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_NormalDepth.xyz = mat3(glstate_matrix_modelview0) * _glesNormal;
    v_NormalDepth.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec4 v_NormalDepth;
out lowp vec4 o_Color;
void main()
{
    // The view-space normal by stereographic projection into xy, the 0-1 depth in two bytes.
    highp vec3 n = normalize(v_NormalDepth.xyz);
    highp vec2 normal = n.xy / ((n.z + 1.0) * 1.7777) * 0.5 + 0.5;
    highp vec2 depth = fract(vec2(1.0, 255.0) * clamp(v_NormalDepth.w, 0.0, 1.0));
    depth.x -= depth.y / 255.0;
    o_Color = vec4(normal, depth);
}
#endif
" }
      }
    }
  }
  Fallback Off
}
