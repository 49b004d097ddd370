// Sharpening against the blurred copy in _BlurredImage: the difference, where it exceeds
// _BrightCutoff, added back at _EffectIntensity.
Shader "Hidden/ImageEffects/UnsharpMask" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _BlurredImage ("", 2D) = "white" { }
    _EffectIntensity ("", Float) = 0.5
    _BrightCutoff ("", Float) = 0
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
uniform sampler2D _BlurredImage;
uniform highp vec4 _EffectIntensity;
uniform highp vec4 _BrightCutoff;
void main() { vec4 c = texture(_MainTex, v_UV); vec4 d = c - texture(_BlurredImage, v_UV); vec4 kept = sign(d) * max(abs(d) - _BrightCutoff.x, 0.0); o_Color = c + kept * _EffectIntensity.x; }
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
uniform sampler2D _BlurredImage;
uniform highp vec4 _EffectIntensity;
uniform highp vec4 _BrightCutoff;
void main() { vec4 c = texture(_MainTex, v_UV); vec4 d = c - texture(_BlurredImage, v_UV); vec4 kept = sign(d) * max(abs(d) - _BrightCutoff.x, 0.0); o_Color = c + kept * _EffectIntensity.x; }
#endif
" }
      }
    }
  }
  Fallback Off
}
