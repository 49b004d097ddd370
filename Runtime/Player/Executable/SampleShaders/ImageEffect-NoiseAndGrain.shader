// Filmic grain over a grid of cells, each a random texel of _NoisePattern (unit 0) with the image in
// _EffectSource at the cell's place: pass 0 draws the grid over the image, 2 the noise alone at reduced
// size, 1 blends that reduced noise (as _NoisePattern) over the image.
Shader "Hidden/ImageEffects/NoiseAndGrain" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _EffectSource ("", 2D) = "white" { }
    _NoisePattern ("", 2D) = "grey" { }
    _ChannelWeights ("", Vector) = (1, 1, 1, 0)
    _MidGreyParams ("", Vector) = (0.2, 1.25, -5, 0)
    _GrainLevels ("", Vector) = (0.125, 0.25, 0.25, 0)
    _NoiseTiling ("", Vector) = (64, 64, 64, 0)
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
in highp vec4 _glesMultiTexCoord1;
out highp vec2 v_UV;
out highp vec2 v_Cell;
out highp vec2 v_Screen;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
    v_Cell = _glesMultiTexCoord1.xy;
    v_Screen = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _MainTex;
uniform sampler2D _EffectSource;
uniform sampler2D _NoisePattern;
uniform highp vec4 _ChannelWeights;
uniform highp vec4 _MidGreyParams;
uniform highp vec4 _GrainLevels;
uniform highp vec4 _NoiseTiling;
in highp vec2 v_Cell;
in highp vec2 v_Screen;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// Grain around mid grey: the general level everywhere, the black and white levels by how dark or
// bright the pixel is.
vec3 Grain(vec3 noise, vec3 colour)
{
    float l = Luma(colour);
    float dark = clamp(l * _MidGreyParams.z + 1.0, 0.0, 1.0);
    float bright = clamp((l - _MidGreyParams.x) * _MidGreyParams.y, 0.0, 1.0);
    float level = _GrainLevels.x + _GrainLevels.y * dark + _GrainLevels.z * bright;
    return (noise - 0.5) * level * _ChannelWeights.rgb;
}
void main() { vec3 c = texture(_EffectSource, v_Screen).rgb; vec3 n = texture(_NoisePattern, v_UV).rgb; o_Color = vec4(c + Grain(n, c), 1.0); }
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
out highp vec2 v_UV;
out highp vec2 v_Cell;
out highp vec2 v_Screen;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
    v_Cell = _glesMultiTexCoord1.xy;
    v_Screen = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _MainTex;
uniform sampler2D _EffectSource;
uniform sampler2D _NoisePattern;
uniform highp vec4 _ChannelWeights;
uniform highp vec4 _MidGreyParams;
uniform highp vec4 _GrainLevels;
uniform highp vec4 _NoiseTiling;
in highp vec2 v_Cell;
in highp vec2 v_Screen;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// Grain around mid grey: the general level everywhere, the black and white levels by how dark or
// bright the pixel is.
vec3 Grain(vec3 noise, vec3 colour)
{
    float l = Luma(colour);
    float dark = clamp(l * _MidGreyParams.z + 1.0, 0.0, 1.0);
    float bright = clamp((l - _MidGreyParams.x) * _MidGreyParams.y, 0.0, 1.0);
    float level = _GrainLevels.x + _GrainLevels.y * dark + _GrainLevels.z * bright;
    return (noise - 0.5) * level * _ChannelWeights.rgb;
}
void main() { vec3 c = texture(_EffectSource, v_Screen).rgb; vec3 n = texture(_NoisePattern, v_UV).rgb; o_Color = vec4(c + Grain(n, c), 1.0); }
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
in highp vec4 _glesMultiTexCoord1;
out highp vec2 v_UV;
out highp vec2 v_Cell;
out highp vec2 v_Screen;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
    v_Cell = _glesMultiTexCoord1.xy;
    v_Screen = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _MainTex;
uniform sampler2D _EffectSource;
uniform sampler2D _NoisePattern;
uniform highp vec4 _ChannelWeights;
uniform highp vec4 _MidGreyParams;
uniform highp vec4 _GrainLevels;
uniform highp vec4 _NoiseTiling;
in highp vec2 v_Cell;
in highp vec2 v_Screen;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// Grain around mid grey: the general level everywhere, the black and white levels by how dark or
// bright the pixel is.
vec3 Grain(vec3 noise, vec3 colour)
{
    float l = Luma(colour);
    float dark = clamp(l * _MidGreyParams.z + 1.0, 0.0, 1.0);
    float bright = clamp((l - _MidGreyParams.x) * _MidGreyParams.y, 0.0, 1.0);
    float level = _GrainLevels.x + _GrainLevels.y * dark + _GrainLevels.z * bright;
    return (noise - 0.5) * level * _ChannelWeights.rgb;
}
void main() { vec3 c = texture(_MainTex, v_UV).rgb; vec3 n = texture(_NoisePattern, v_UV).rgb; o_Color = vec4(c + Grain(n, c), 1.0); }
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
out highp vec2 v_UV;
out highp vec2 v_Cell;
out highp vec2 v_Screen;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
    v_Cell = _glesMultiTexCoord1.xy;
    v_Screen = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _MainTex;
uniform sampler2D _EffectSource;
uniform sampler2D _NoisePattern;
uniform highp vec4 _ChannelWeights;
uniform highp vec4 _MidGreyParams;
uniform highp vec4 _GrainLevels;
uniform highp vec4 _NoiseTiling;
in highp vec2 v_Cell;
in highp vec2 v_Screen;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// Grain around mid grey: the general level everywhere, the black and white levels by how dark or
// bright the pixel is.
vec3 Grain(vec3 noise, vec3 colour)
{
    float l = Luma(colour);
    float dark = clamp(l * _MidGreyParams.z + 1.0, 0.0, 1.0);
    float bright = clamp((l - _MidGreyParams.x) * _MidGreyParams.y, 0.0, 1.0);
    float level = _GrainLevels.x + _GrainLevels.y * dark + _GrainLevels.z * bright;
    return (noise - 0.5) * level * _ChannelWeights.rgb;
}
void main() { vec3 c = texture(_MainTex, v_UV).rgb; vec3 n = texture(_NoisePattern, v_UV).rgb; o_Color = vec4(c + Grain(n, c), 1.0); }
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
in highp vec4 _glesMultiTexCoord1;
out highp vec2 v_UV;
out highp vec2 v_Cell;
out highp vec2 v_Screen;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
    v_Cell = _glesMultiTexCoord1.xy;
    v_Screen = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _MainTex;
uniform sampler2D _EffectSource;
uniform sampler2D _NoisePattern;
uniform highp vec4 _ChannelWeights;
uniform highp vec4 _MidGreyParams;
uniform highp vec4 _GrainLevels;
uniform highp vec4 _NoiseTiling;
in highp vec2 v_Cell;
in highp vec2 v_Screen;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// Grain around mid grey: the general level everywhere, the black and white levels by how dark or
// bright the pixel is.
vec3 Grain(vec3 noise, vec3 colour)
{
    float l = Luma(colour);
    float dark = clamp(l * _MidGreyParams.z + 1.0, 0.0, 1.0);
    float bright = clamp((l - _MidGreyParams.x) * _MidGreyParams.y, 0.0, 1.0);
    float level = _GrainLevels.x + _GrainLevels.y * dark + _GrainLevels.z * bright;
    return (noise - 0.5) * level * _ChannelWeights.rgb;
}
void main() { o_Color = vec4(texture(_NoisePattern, v_UV).rgb, 1.0); }
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
out highp vec2 v_UV;
out highp vec2 v_Cell;
out highp vec2 v_Screen;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
    v_Cell = _glesMultiTexCoord1.xy;
    v_Screen = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _MainTex;
uniform sampler2D _EffectSource;
uniform sampler2D _NoisePattern;
uniform highp vec4 _ChannelWeights;
uniform highp vec4 _MidGreyParams;
uniform highp vec4 _GrainLevels;
uniform highp vec4 _NoiseTiling;
in highp vec2 v_Cell;
in highp vec2 v_Screen;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// Grain around mid grey: the general level everywhere, the black and white levels by how dark or
// bright the pixel is.
vec3 Grain(vec3 noise, vec3 colour)
{
    float l = Luma(colour);
    float dark = clamp(l * _MidGreyParams.z + 1.0, 0.0, 1.0);
    float bright = clamp((l - _MidGreyParams.x) * _MidGreyParams.y, 0.0, 1.0);
    float level = _GrainLevels.x + _GrainLevels.y * dark + _GrainLevels.z * bright;
    return (noise - 0.5) * level * _ChannelWeights.rgb;
}
void main() { o_Color = vec4(texture(_NoisePattern, v_UV).rgb, 1.0); }
#endif
" }
      }
    }
  }
  Fallback Off
}
