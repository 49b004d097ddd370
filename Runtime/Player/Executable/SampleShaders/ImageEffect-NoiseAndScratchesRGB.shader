// Grain and scratches added to each channel, at the strengths in _BlendIntensity.xy.
Shader "Hidden/ImageEffects/NoiseAndScratchesRGB" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _GrainPattern ("", 2D) = "grey" { }
    _ScratchPattern ("", 2D) = "grey" { }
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
uniform sampler2D _GrainPattern;
uniform sampler2D _ScratchPattern;
uniform highp vec4 _GrainTransform;
uniform highp vec4 _ScratchTransform;
uniform highp vec4 _BlendIntensity;
vec3 Grain() { return texture(_GrainPattern, v_UV * _GrainTransform.zw + _GrainTransform.xy).rgb - 0.5; }
vec3 Scratch() { return texture(_ScratchPattern, v_UV * _ScratchTransform.zw + _ScratchTransform.xy).rgb - 0.5; }
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(c.rgb + vec3(Grain().r) * _BlendIntensity.x + vec3(Scratch().r) * _BlendIntensity.y, c.a); }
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
uniform sampler2D _GrainPattern;
uniform sampler2D _ScratchPattern;
uniform highp vec4 _GrainTransform;
uniform highp vec4 _ScratchTransform;
uniform highp vec4 _BlendIntensity;
vec3 Grain() { return texture(_GrainPattern, v_UV * _GrainTransform.zw + _GrainTransform.xy).rgb - 0.5; }
vec3 Scratch() { return texture(_ScratchPattern, v_UV * _ScratchTransform.zw + _ScratchTransform.xy).rgb - 0.5; }
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(c.rgb + vec3(Grain().r) * _BlendIntensity.x + vec3(Scratch().r) * _BlendIntensity.y, c.a); }
#endif
" }
      }
    }
  }
  Fallback Off
}
