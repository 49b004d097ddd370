// The vignette: the image darkened towards the corners by _BlendIntensity and mixed there with the
// blurred copy in _BlurredFrame by _BlurAmount.
Shader "Hidden/ImageEffects/Vignetting" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _BlurredFrame ("", 2D) = "black" { }
    _BlendIntensity ("", Float) = 0.04
    _BlurAmount ("", Float) = 0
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
uniform sampler2D _BlurredFrame;
uniform highp vec4 _BlendIntensity;
uniform highp vec4 _BlurAmount;
void main()
{
    vec2 d = (v_UV - 0.5) * 2.0;
    float edge = dot(d, d);
    vec4 c = mix(texture(_MainTex, v_UV), texture(_BlurredFrame, v_UV), clamp(edge * _BlurAmount.x, 0.0, 1.0));
    o_Color = vec4(c.rgb * clamp(1.0 - edge * _BlendIntensity.x, 0.0, 1.0), c.a);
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
uniform sampler2D _BlurredFrame;
uniform highp vec4 _BlendIntensity;
uniform highp vec4 _BlurAmount;
void main()
{
    vec2 d = (v_UV - 0.5) * 2.0;
    float edge = dot(d, d);
    vec4 c = mix(texture(_MainTex, v_UV), texture(_BlurredFrame, v_UV), clamp(edge * _BlurAmount.x, 0.0, 1.0));
    o_Color = vec4(c.rgb * clamp(1.0 - edge * _BlendIntensity.x, 0.0, 1.0), c.a);
}
#endif
" }
      }
    }
  }
  Fallback Off
}
