// Colour curves blended by depth: the near curves of _CurveRgbTex and the far ones of
// _CurveRgbDepthTex, mixed by _CurveDepthTex at the camera's depth; then saturation.
Shader "Hidden/ImageEffects/CurvesDepth" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _CurveRgbTex ("", 2D) = "white" { }
    _CurveDepthTex ("", 2D) = "white" { }
    _CurveRgbDepthTex ("", 2D) = "white" { }
    _SaturationAmount ("", Float) = 1
  }
  SubShader {
    // Pass 0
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
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _MainTex;
uniform sampler2D _CurveRgbTex;
uniform sampler2D _CurveDepthTex;
uniform sampler2D _CurveRgbDepthTex;
uniform highp vec4 _SaturationAmount;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 Curves(sampler2D ramp, vec3 c)
{
    return vec3(texture(ramp, vec2(c.r, 0.125)).r, texture(ramp, vec2(c.g, 0.375)).r, texture(ramp, vec2(c.b, 0.625)).r);
}
void main()
{
    vec4 c = texture(_MainTex, v_UV);
    vec3 clamped = clamp(c.rgb, 0.0, 1.0);
    float far = texture(_CurveDepthTex, vec2(clamp(Linear01Depth(v_UV), 0.0, 1.0), 0.5)).r;
    vec3 curved = mix(Curves(_CurveRgbTex, clamped), Curves(_CurveRgbDepthTex, clamped), far);
    o_Color = vec4(mix(vec3(Luma(curved)), curved, _SaturationAmount.x), c.a);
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
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _MainTex;
uniform sampler2D _CurveRgbTex;
uniform sampler2D _CurveDepthTex;
uniform sampler2D _CurveRgbDepthTex;
uniform highp vec4 _SaturationAmount;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 Curves(sampler2D ramp, vec3 c)
{
    return vec3(texture(ramp, vec2(c.r, 0.125)).r, texture(ramp, vec2(c.g, 0.375)).r, texture(ramp, vec2(c.b, 0.625)).r);
}
void main()
{
    vec4 c = texture(_MainTex, v_UV);
    vec3 clamped = clamp(c.rgb, 0.0, 1.0);
    float far = texture(_CurveDepthTex, vec2(clamp(Linear01Depth(v_UV), 0.0, 1.0), 0.5)).r;
    vec3 curved = mix(Curves(_CurveRgbTex, clamped), Curves(_CurveRgbDepthTex, clamped), far);
    o_Color = vec4(mix(vec3(Luma(curved)), curved, _SaturationAmount.x), c.a);
}
#endif
" }
      }
    }
  }
  Fallback Off
}
