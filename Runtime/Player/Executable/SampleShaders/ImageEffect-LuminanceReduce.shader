// Halves the luminance range image: the lowest red and highest green of four taps.
Shader "Hidden/ImageEffects/LuminanceReduce" {
  Properties {
    _MainTex ("", 2D) = "white" { }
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
void main()
{
    vec2 texel = 0.5 / vec2(textureSize(_MainTex, 0));
    vec4 a = texture(_MainTex, v_UV + vec2(-texel.x, -texel.y));
    vec4 b = texture(_MainTex, v_UV + vec2(texel.x, -texel.y));
    vec4 c = texture(_MainTex, v_UV + vec2(-texel.x, texel.y));
    vec4 d = texture(_MainTex, v_UV + texel);
    o_Color = vec4(min(min(a.r, b.r), min(c.r, d.r)), max(max(a.g, b.g), max(c.g, d.g)), 0.0, 1.0);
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
void main()
{
    vec2 texel = 0.5 / vec2(textureSize(_MainTex, 0));
    vec4 a = texture(_MainTex, v_UV + vec2(-texel.x, -texel.y));
    vec4 b = texture(_MainTex, v_UV + vec2(texel.x, -texel.y));
    vec4 c = texture(_MainTex, v_UV + vec2(-texel.x, texel.y));
    vec4 d = texture(_MainTex, v_UV + texel);
    o_Color = vec4(min(min(a.r, b.r), min(c.r, d.r)), max(max(a.g, b.g), max(c.g, d.g)), 0.0, 1.0);
}
#endif
" }
      }
    }
  }
  Fallback Off
}
