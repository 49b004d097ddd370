// The camera's depth-normals texture from a deferred loop's normals and depth, in the encoding of
// "Hidden/Camera-DepthNormalTexture".
Shader "Hidden/Internal-CombineDepthNormals" {
  Properties {
  }
  SubShader {
    Pass {
      ZTest Always Cull Off ZWrite Off
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _WorldToCamera;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    // The world normal into view space, stereographically into xy; the 0-1 depth in two bytes.
    highp vec3 n = normalize(mat3(_WorldToCamera) * (texture(_CameraNormalsTexture, v_UV).xyz * 2.0 - 1.0));
    highp vec2 normal = n.xy / ((n.z + 1.0) * 1.7777) * 0.5 + 0.5;
    highp float linear01 = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, v_UV).r + _ZBufferParams.y);
    highp vec2 depth = fract(vec2(1.0, 255.0) * clamp(linear01, 0.0, 1.0));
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
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _WorldToCamera;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    // The world normal into view space, stereographically into xy; the 0-1 depth in two bytes.
    highp vec3 n = normalize(mat3(_WorldToCamera) * (texture(_CameraNormalsTexture, v_UV).xyz * 2.0 - 1.0));
    highp vec2 normal = n.xy / ((n.z + 1.0) * 1.7777) * 0.5 + 0.5;
    highp float linear01 = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, v_UV).r + _ZBufferParams.y);
    highp vec2 depth = fract(vec2(1.0, 255.0) * clamp(linear01, 0.0, 1.0));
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
