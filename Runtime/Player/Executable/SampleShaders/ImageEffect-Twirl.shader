// The image turned about _CenterRadius.xy within the radius _CenterRadius.zw, by _RotationMatrix at
// the centre fading to none at the radius.
Shader "Hidden/ImageEffects/Twirl" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _CenterRadius ("", Vector) = (0.5, 0.5, 0.3, 0.3)
    _AngleRadians ("", Float) = 0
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
uniform highp mat4 _RotationMatrix;
uniform highp vec4 _CenterRadius;
uniform highp vec4 _AngleRadians;
void main()
{
    vec2 offset = v_UV - _CenterRadius.xy;
    vec2 turned = (_RotationMatrix * vec4(offset, 0.0, 0.0)).xy;
    float falloff = clamp(1.0 - length(offset / _CenterRadius.zw), 0.0, 1.0);
    o_Color = texture(_MainTex, _CenterRadius.xy + mix(offset, turned, falloff));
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
uniform highp mat4 _RotationMatrix;
uniform highp vec4 _CenterRadius;
uniform highp vec4 _AngleRadians;
void main()
{
    vec2 offset = v_UV - _CenterRadius.xy;
    vec2 turned = (_RotationMatrix * vec4(offset, 0.0, 0.0)).xy;
    float falloff = clamp(1.0 - length(offset / _CenterRadius.zw), 0.0, 1.0);
    o_Color = texture(_MainTex, _CenterRadius.xy + mix(offset, turned, falloff));
}
#endif
" }
      }
    }
  }
  Fallback Off
}
