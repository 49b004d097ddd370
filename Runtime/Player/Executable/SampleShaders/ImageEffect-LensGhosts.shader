// Ghost flares added over the target: the image mirrored through the centre at four scales, tinted
// by _GhostTintA to _GhostTintD.
Shader "Hidden/ImageEffects/LensGhosts" {
  Properties {
    _MainTex ("", 2D) = "black" { }
    _GhostTintA ("", Vector) = (1, 1, 1, 1)
    _GhostTintB ("", Vector) = (1, 1, 1, 1)
    _GhostTintC ("", Vector) = (1, 1, 1, 1)
    _GhostTintD ("", Vector) = (1, 1, 1, 1)
  }
  SubShader {
    // Pass 0
    Pass {
      ZTest Always Cull Off ZWrite Off
      Blend One One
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
uniform highp vec4 _GhostTintA;
uniform highp vec4 _GhostTintB;
uniform highp vec4 _GhostTintC;
uniform highp vec4 _GhostTintD;
vec4 Ghost(float scale) { return texture(_MainTex, (0.5 - v_UV) * scale + 0.5); }
void main() { o_Color = Ghost(0.5) * _GhostTintA + Ghost(0.8) * _GhostTintB + Ghost(1.2) * _GhostTintC + Ghost(1.8) * _GhostTintD; }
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
uniform highp vec4 _GhostTintA;
uniform highp vec4 _GhostTintB;
uniform highp vec4 _GhostTintC;
uniform highp vec4 _GhostTintD;
vec4 Ghost(float scale) { return texture(_MainTex, (0.5 - v_UV) * scale + 0.5); }
void main() { o_Color = Ghost(0.5) * _GhostTintA + Ghost(0.8) * _GhostTintB + Ghost(1.2) * _GhostTintC + Ghost(1.8) * _GhostTintD; }
#endif
" }
      }
    }
  }
  Fallback Off
}
