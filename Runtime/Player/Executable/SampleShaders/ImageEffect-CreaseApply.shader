// Creases darkened: where the depth in _DepthImage lies behind its blurred copy in
// _BlurredDepthImage the image darkens by the difference times _EffectIntensity.
Shader "Hidden/ImageEffects/CreaseApply" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _DepthImage ("", 2D) = "white" { }
    _BlurredDepthImage ("", 2D) = "white" { }
    _EffectIntensity ("", Float) = 0.5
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
uniform sampler2D _DepthImage;
uniform sampler2D _BlurredDepthImage;
uniform highp vec4 _EffectIntensity;
void main() { float crease = max(texture(_DepthImage, v_UV).r - texture(_BlurredDepthImage, v_UV).r, 0.0); vec4 c = texture(_MainTex, v_UV); o_Color = vec4(c.rgb * clamp(1.0 - crease * _EffectIntensity.x * 100.0, 0.0, 1.0), c.a); }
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
uniform sampler2D _DepthImage;
uniform sampler2D _BlurredDepthImage;
uniform highp vec4 _EffectIntensity;
void main() { float crease = max(texture(_DepthImage, v_UV).r - texture(_BlurredDepthImage, v_UV).r, 0.0); vec4 c = texture(_MainTex, v_UV); o_Color = vec4(c.rgb * clamp(1.0 - crease * _EffectIntensity.x * 100.0, 0.0, 1.0), c.a); }
#endif
" }
      }
    }
  }
  Fallback Off
}
