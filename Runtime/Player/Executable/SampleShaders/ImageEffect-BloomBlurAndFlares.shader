// The bloom's blur and streak passes. Pass 4 blurs with seven Gaussian taps _SampleOffsets.xy apart
// (texture coordinates); 2 cuts the flares' brightness at _CutoffLevel.x, desaturates by
// _SaturationAmount and tints by _FlareTint; 3 reduces; 1 stretches along _SampleOffsets.xy by
// _StretchWidth, keeping the brightest tap; 0 copies.
Shader "Hidden/ImageEffects/BloomBlurAndFlares" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _SampleOffsets ("", Vector) = (0, 0, 0, 0)
    _CutoffLevel ("", Vector) = (0.5, 1, 0, 0)
    _FlareTint ("", Vector) = (1, 1, 1, 1)
    _SaturationAmount ("", Float) = 1
    _StretchWidth ("", Float) = 1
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
uniform highp vec4 _SampleOffsets;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _FlareTint;
uniform highp vec4 _SaturationAmount;
uniform highp vec4 _StretchWidth;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// Seven Gaussian taps `offset` apart in texture coordinates.
vec4 GaussianAlong(sampler2D image, vec2 offset)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec4 sum = texture(image, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(image, v_UV + offset * float(i)) + texture(image, v_UV - offset * float(i))) * weights[i];
    return sum;
}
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
uniform highp vec4 _SampleOffsets;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _FlareTint;
uniform highp vec4 _SaturationAmount;
uniform highp vec4 _StretchWidth;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// Seven Gaussian taps `offset` apart in texture coordinates.
vec4 GaussianAlong(sampler2D image, vec2 offset)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec4 sum = texture(image, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(image, v_UV + offset * float(i)) + texture(image, v_UV - offset * float(i))) * weights[i];
    return sum;
}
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
uniform highp vec4 _SampleOffsets;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _FlareTint;
uniform highp vec4 _SaturationAmount;
uniform highp vec4 _StretchWidth;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// Seven Gaussian taps `offset` apart in texture coordinates.
vec4 GaussianAlong(sampler2D image, vec2 offset)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec4 sum = texture(image, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(image, v_UV + offset * float(i)) + texture(image, v_UV - offset * float(i))) * weights[i];
    return sum;
}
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
        vec2 offset = _SampleOffsets.xy * _StretchWidth.x * float(i) / 6.0;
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
uniform highp vec4 _SampleOffsets;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _FlareTint;
uniform highp vec4 _SaturationAmount;
uniform highp vec4 _StretchWidth;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// Seven Gaussian taps `offset` apart in texture coordinates.
vec4 GaussianAlong(sampler2D image, vec2 offset)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec4 sum = texture(image, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(image, v_UV + offset * float(i)) + texture(image, v_UV - offset * float(i))) * weights[i];
    return sum;
}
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
        vec2 offset = _SampleOffsets.xy * _StretchWidth.x * float(i) / 6.0;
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
uniform highp vec4 _SampleOffsets;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _FlareTint;
uniform highp vec4 _SaturationAmount;
uniform highp vec4 _StretchWidth;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// Seven Gaussian taps `offset` apart in texture coordinates.
vec4 GaussianAlong(sampler2D image, vec2 offset)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec4 sum = texture(image, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(image, v_UV + offset * float(i)) + texture(image, v_UV - offset * float(i))) * weights[i];
    return sum;
}
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main()
{
    vec4 c = max(texture(_MainTex, v_UV) - _CutoffLevel.x, 0.0) * _CutoffLevel.y;
    o_Color = vec4(mix(vec3(Luma(c.rgb)), c.rgb, _SaturationAmount.x), c.a) * _FlareTint;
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
uniform highp vec4 _SampleOffsets;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _FlareTint;
uniform highp vec4 _SaturationAmount;
uniform highp vec4 _StretchWidth;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// Seven Gaussian taps `offset` apart in texture coordinates.
vec4 GaussianAlong(sampler2D image, vec2 offset)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec4 sum = texture(image, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(image, v_UV + offset * float(i)) + texture(image, v_UV - offset * float(i))) * weights[i];
    return sum;
}
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main()
{
    vec4 c = max(texture(_MainTex, v_UV) - _CutoffLevel.x, 0.0) * _CutoffLevel.y;
    o_Color = vec4(mix(vec3(Luma(c.rgb)), c.rgb, _SaturationAmount.x), c.a) * _FlareTint;
}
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
uniform highp vec4 _SampleOffsets;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _FlareTint;
uniform highp vec4 _SaturationAmount;
uniform highp vec4 _StretchWidth;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// Seven Gaussian taps `offset` apart in texture coordinates.
vec4 GaussianAlong(sampler2D image, vec2 offset)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec4 sum = texture(image, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(image, v_UV + offset * float(i)) + texture(image, v_UV - offset * float(i))) * weights[i];
    return sum;
}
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
uniform highp vec4 _SampleOffsets;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _FlareTint;
uniform highp vec4 _SaturationAmount;
uniform highp vec4 _StretchWidth;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// Seven Gaussian taps `offset` apart in texture coordinates.
vec4 GaussianAlong(sampler2D image, vec2 offset)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec4 sum = texture(image, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(image, v_UV + offset * float(i)) + texture(image, v_UV - offset * float(i))) * weights[i];
    return sum;
}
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
    // Pass 4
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
uniform highp vec4 _SampleOffsets;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _FlareTint;
uniform highp vec4 _SaturationAmount;
uniform highp vec4 _StretchWidth;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// Seven Gaussian taps `offset` apart in texture coordinates.
vec4 GaussianAlong(sampler2D image, vec2 offset)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec4 sum = texture(image, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(image, v_UV + offset * float(i)) + texture(image, v_UV - offset * float(i))) * weights[i];
    return sum;
}
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main() { o_Color = GaussianAlong(_MainTex, _SampleOffsets.xy); }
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
uniform highp vec4 _SampleOffsets;
uniform highp vec4 _CutoffLevel;
uniform highp vec4 _FlareTint;
uniform highp vec4 _SaturationAmount;
uniform highp vec4 _StretchWidth;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// Seven Gaussian taps `offset` apart in texture coordinates.
vec4 GaussianAlong(sampler2D image, vec2 offset)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec4 sum = texture(image, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(image, v_UV + offset * float(i)) + texture(image, v_UV - offset * float(i))) * weights[i];
    return sum;
}
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main() { o_Color = GaussianAlong(_MainTex, _SampleOffsets.xy); }
#endif
" }
      }
    }
  }
  Fallback Off
}
