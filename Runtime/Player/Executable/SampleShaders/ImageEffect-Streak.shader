// The older bloom's streaks: pass 2 cuts at _StreakCutoff.x, scales by _StreakCutoff.y and tints by
// _StreakTint; pass 3 reduces; pass 1 stretches along _BlurStep.x by _StreakWidth, keeping the
// brightest tap; pass 0 copies.
Shader "Hidden/ImageEffects/Streak" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _StreakCutoff ("", Vector) = (0.5, 2, 0, 0)
    _StreakTint ("", Vector) = (1, 1, 1, 1)
    _BlurStep ("", Vector) = (0.002, 0, 0, 0)
    _StreakWidth ("", Float) = 1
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
uniform highp vec4 _StreakCutoff;
uniform highp vec4 _StreakTint;
uniform highp vec4 _BlurStep;
uniform highp vec4 _StreakWidth;
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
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
uniform highp vec4 _StreakCutoff;
uniform highp vec4 _StreakTint;
uniform highp vec4 _BlurStep;
uniform highp vec4 _StreakWidth;
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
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
uniform highp vec4 _StreakCutoff;
uniform highp vec4 _StreakTint;
uniform highp vec4 _BlurStep;
uniform highp vec4 _StreakWidth;
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main()
{
    vec4 brightest = texture(_MainTex, v_UV);
    for (int i = 1; i <= 6; ++i)
    {
        vec2 offset = vec2(_BlurStep.x * _StreakWidth.x * float(i) / 6.0, 0.0);
        brightest = max(brightest, max(texture(_MainTex, v_UV + offset), texture(_MainTex, v_UV - offset)) * (1.0 - float(i) / 7.0));
    }
    o_Color = brightest;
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
uniform highp vec4 _StreakCutoff;
uniform highp vec4 _StreakTint;
uniform highp vec4 _BlurStep;
uniform highp vec4 _StreakWidth;
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main()
{
    vec4 brightest = texture(_MainTex, v_UV);
    for (int i = 1; i <= 6; ++i)
    {
        vec2 offset = vec2(_BlurStep.x * _StreakWidth.x * float(i) / 6.0, 0.0);
        brightest = max(brightest, max(texture(_MainTex, v_UV + offset), texture(_MainTex, v_UV - offset)) * (1.0 - float(i) / 7.0));
    }
    o_Color = brightest;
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
uniform highp vec4 _StreakCutoff;
uniform highp vec4 _StreakTint;
uniform highp vec4 _BlurStep;
uniform highp vec4 _StreakWidth;
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main() { o_Color = max(texture(_MainTex, v_UV) - _StreakCutoff.x, 0.0) * min(_StreakCutoff.y, 65504.0) * _StreakTint; }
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
uniform highp vec4 _StreakCutoff;
uniform highp vec4 _StreakTint;
uniform highp vec4 _BlurStep;
uniform highp vec4 _StreakWidth;
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main() { o_Color = max(texture(_MainTex, v_UV) - _StreakCutoff.x, 0.0) * min(_StreakCutoff.y, 65504.0) * _StreakTint; }
#endif
" }
      }
    }
    // Pass 3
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
uniform highp vec4 _StreakCutoff;
uniform highp vec4 _StreakTint;
uniform highp vec4 _BlurStep;
uniform highp vec4 _StreakWidth;
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main() { o_Color = Reduce4(_MainTex); }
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
uniform highp vec4 _StreakCutoff;
uniform highp vec4 _StreakTint;
uniform highp vec4 _BlurStep;
uniform highp vec4 _StreakWidth;
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main() { o_Color = Reduce4(_MainTex); }
#endif
" }
      }
    }
  }
  Fallback Off
}
