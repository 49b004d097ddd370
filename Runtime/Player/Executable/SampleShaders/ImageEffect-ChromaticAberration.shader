// Chromatic aberration: 0 copies into the half-size buffer; 1 shifts red and blue apart towards the
// edges by _ChromaticAmount; 2 also blurs the shift along the axis by _AxialAmount within
// _BlurDistanceRange, less on bright pixels by _LuminanceFalloff.
Shader "Hidden/ImageEffects/ChromaticAberration" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _ChromaticAmount ("", Float) = 0.2
    _AxialAmount ("", Float) = 0.5
    _BlurDistanceRange ("", Vector) = (-2.5, 2.5, 0, 0)
    _LuminanceFalloff ("", Float) = 4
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
uniform highp vec4 _ChromaticAmount;
uniform highp vec4 _AxialAmount;
uniform highp vec4 _BlurDistanceRange;
uniform highp vec4 _LuminanceFalloff;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() { o_Color = texture(_MainTex, v_UV); }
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
uniform highp vec4 _ChromaticAmount;
uniform highp vec4 _AxialAmount;
uniform highp vec4 _BlurDistanceRange;
uniform highp vec4 _LuminanceFalloff;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() { o_Color = texture(_MainTex, v_UV); }
#endif
" }
      }
    }
    // Pass 1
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
uniform highp vec4 _ChromaticAmount;
uniform highp vec4 _AxialAmount;
uniform highp vec4 _BlurDistanceRange;
uniform highp vec4 _LuminanceFalloff;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main()
{
    vec2 d = v_UV - 0.5;
    vec2 shift = d * dot(d, d) * _ChromaticAmount.x / vec2(textureSize(_MainTex, 0)) * 64.0;
    vec4 c = texture(_MainTex, v_UV);
    o_Color = vec4(texture(_MainTex, v_UV - shift).r, c.g, texture(_MainTex, v_UV + shift).b, c.a);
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
uniform highp vec4 _ChromaticAmount;
uniform highp vec4 _AxialAmount;
uniform highp vec4 _BlurDistanceRange;
uniform highp vec4 _LuminanceFalloff;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main()
{
    vec2 d = v_UV - 0.5;
    vec2 shift = d * dot(d, d) * _ChromaticAmount.x / vec2(textureSize(_MainTex, 0)) * 64.0;
    vec4 c = texture(_MainTex, v_UV);
    o_Color = vec4(texture(_MainTex, v_UV - shift).r, c.g, texture(_MainTex, v_UV + shift).b, c.a);
}
#endif
" }
      }
    }
    // Pass 2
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
uniform highp vec4 _ChromaticAmount;
uniform highp vec4 _AxialAmount;
uniform highp vec4 _BlurDistanceRange;
uniform highp vec4 _LuminanceFalloff;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main()
{
    vec2 d = v_UV - 0.5;
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    vec4 c = texture(_MainTex, v_UV);
    float keep = clamp(Luma(c.rgb) * _LuminanceFalloff.x, 0.0, 1.0);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 5; ++i)
    {
        float t = mix(_BlurDistanceRange.x, _BlurDistanceRange.y, float(i) / 4.0);
        vec2 shift = d * dot(d, d) * texel * 64.0 * (_ChromaticAmount.x + _AxialAmount.x * t * (1.0 - keep));
        sum += vec3(texture(_MainTex, v_UV - shift).r, texture(_MainTex, v_UV).g, texture(_MainTex, v_UV + shift).b);
    }
    o_Color = vec4(sum / 5.0, c.a);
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
uniform highp vec4 _ChromaticAmount;
uniform highp vec4 _AxialAmount;
uniform highp vec4 _BlurDistanceRange;
uniform highp vec4 _LuminanceFalloff;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main()
{
    vec2 d = v_UV - 0.5;
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    vec4 c = texture(_MainTex, v_UV);
    float keep = clamp(Luma(c.rgb) * _LuminanceFalloff.x, 0.0, 1.0);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 5; ++i)
    {
        float t = mix(_BlurDistanceRange.x, _BlurDistanceRange.y, float(i) / 4.0);
        vec2 shift = d * dot(d, d) * texel * 64.0 * (_ChromaticAmount.x + _AxialAmount.x * t * (1.0 - keep));
        sum += vec3(texture(_MainTex, v_UV - shift).r, texture(_MainTex, v_UV).g, texture(_MainTex, v_UV + shift).b);
    }
    o_Color = vec4(sum / 5.0, c.a);
}
#endif
" }
      }
    }
  }
  Fallback Off
}
