// Bokeh sprites: one quad of the covering meshes a point texel of _BokehSource, sized by _BokehScale
// (collapsed where the point is empty), drawing _EffectSource tinted by the point at _BlendIntensity,
// added over the canvas.
Shader "Hidden/ImageEffects/DofBokeh" {
  Properties {
    _EffectSource ("", 2D) = "white" { }
    _BokehSource ("", 2D) = "black" { }
    _BokehScale ("", Vector) = (0.01, 0.01, 0.5, 0.5)
    _BlendIntensity ("", Float) = 0.15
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
uniform highp sampler2D _BokehSource;
uniform highp vec4 _BokehScale;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
out highp vec2 v_UV;
out lowp vec4 v_Color;
void main()
{
    vec4 point = textureLod(_BokehSource, _glesMultiTexCoord1.xy, 0.0);
    vec2 corner = (_glesMultiTexCoord0.xy - 0.5) * _BokehScale.xy * step(0.001, point.a);
    gl_Position = vec4(_glesVertex.xy + corner, 0.0, 1.0);
    v_UV = _glesMultiTexCoord0.xy;
    v_Color = point;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _EffectSource;
uniform highp vec4 _BlendIntensity;
in lowp vec4 v_Color;
void main() { o_Color = texture(_EffectSource, v_UV) * v_Color * _BlendIntensity.x; }
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp sampler2D _BokehSource;
uniform highp vec4 _BokehScale;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
out highp vec2 v_UV;
out lowp vec4 v_Color;
void main()
{
    vec4 point = textureLod(_BokehSource, _glesMultiTexCoord1.xy, 0.0);
    vec2 corner = (_glesMultiTexCoord0.xy - 0.5) * _BokehScale.xy * step(0.001, point.a);
    gl_Position = vec4(_glesVertex.xy + corner, 0.0, 1.0);
    v_UV = _glesMultiTexCoord0.xy;
    v_Color = point;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _EffectSource;
uniform highp vec4 _BlendIntensity;
in lowp vec4 v_Color;
void main() { o_Color = texture(_EffectSource, v_UV) * v_Color * _BlendIntensity.x; }
#endif
" }
      }
    }
  }
  Fallback Off
}
