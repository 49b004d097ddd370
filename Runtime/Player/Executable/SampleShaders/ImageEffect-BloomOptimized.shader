// The fast bloom: pass 1 reduces the image with four taps a texel out on the diagonals and keeps
// what lies above the cut _PassParams.z, times the strength _PassParams.w; passes 2 and 3 (4 and 5)
// blur it as the optimised blur does; pass 0 adds _BloomImage to the image.
Shader "Hidden/ImageEffects/BloomOptimized" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _BloomImage ("", 2D) = "black" { }
    _PassParams ("", Vector) = (1, 0, 0.25, 0.75)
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
uniform sampler2D _BloomImage;
uniform highp vec4 _PassParams;
// Seven taps a step of _PassParams.x texels apart along the axis, Gaussian weights.
vec4 SeparableBlur(vec2 axis)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i))) * weights[i];
    return sum;
}
// Five taps of equal weight, for the alternative passes.
vec4 BoxBlur(vec2 axis)
{
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 1; i < 3; ++i)
        sum += texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i));
    return sum * 0.2;
}
// Four bilinear taps a given number of source texels away on the diagonals.
vec4 Reduce(float reach)
{
    vec2 texel = reach / vec2(textureSize(_MainTex, 0));
    return (texture(_MainTex, v_UV + vec2(-texel.x, -texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, -texel.y)) +
            texture(_MainTex, v_UV + vec2(-texel.x, texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, texel.y))) * 0.25;
}
void main() { o_Color = texture(_MainTex, v_UV) + texture(_BloomImage, v_UV); }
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
uniform sampler2D _BloomImage;
uniform highp vec4 _PassParams;
// Seven taps a step of _PassParams.x texels apart along the axis, Gaussian weights.
vec4 SeparableBlur(vec2 axis)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i))) * weights[i];
    return sum;
}
// Five taps of equal weight, for the alternative passes.
vec4 BoxBlur(vec2 axis)
{
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 1; i < 3; ++i)
        sum += texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i));
    return sum * 0.2;
}
// Four bilinear taps a given number of source texels away on the diagonals.
vec4 Reduce(float reach)
{
    vec2 texel = reach / vec2(textureSize(_MainTex, 0));
    return (texture(_MainTex, v_UV + vec2(-texel.x, -texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, -texel.y)) +
            texture(_MainTex, v_UV + vec2(-texel.x, texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, texel.y))) * 0.25;
}
void main() { o_Color = texture(_MainTex, v_UV) + texture(_BloomImage, v_UV); }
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
uniform sampler2D _BloomImage;
uniform highp vec4 _PassParams;
// Seven taps a step of _PassParams.x texels apart along the axis, Gaussian weights.
vec4 SeparableBlur(vec2 axis)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i))) * weights[i];
    return sum;
}
// Five taps of equal weight, for the alternative passes.
vec4 BoxBlur(vec2 axis)
{
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 1; i < 3; ++i)
        sum += texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i));
    return sum * 0.2;
}
// Four bilinear taps a given number of source texels away on the diagonals.
vec4 Reduce(float reach)
{
    vec2 texel = reach / vec2(textureSize(_MainTex, 0));
    return (texture(_MainTex, v_UV + vec2(-texel.x, -texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, -texel.y)) +
            texture(_MainTex, v_UV + vec2(-texel.x, texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, texel.y))) * 0.25;
}
void main() { o_Color = max(Reduce(1.0) - _PassParams.z, 0.0) * _PassParams.w; }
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
uniform sampler2D _BloomImage;
uniform highp vec4 _PassParams;
// Seven taps a step of _PassParams.x texels apart along the axis, Gaussian weights.
vec4 SeparableBlur(vec2 axis)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i))) * weights[i];
    return sum;
}
// Five taps of equal weight, for the alternative passes.
vec4 BoxBlur(vec2 axis)
{
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 1; i < 3; ++i)
        sum += texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i));
    return sum * 0.2;
}
// Four bilinear taps a given number of source texels away on the diagonals.
vec4 Reduce(float reach)
{
    vec2 texel = reach / vec2(textureSize(_MainTex, 0));
    return (texture(_MainTex, v_UV + vec2(-texel.x, -texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, -texel.y)) +
            texture(_MainTex, v_UV + vec2(-texel.x, texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, texel.y))) * 0.25;
}
void main() { o_Color = max(Reduce(1.0) - _PassParams.z, 0.0) * _PassParams.w; }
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
uniform sampler2D _BloomImage;
uniform highp vec4 _PassParams;
// Seven taps a step of _PassParams.x texels apart along the axis, Gaussian weights.
vec4 SeparableBlur(vec2 axis)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i))) * weights[i];
    return sum;
}
// Five taps of equal weight, for the alternative passes.
vec4 BoxBlur(vec2 axis)
{
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 1; i < 3; ++i)
        sum += texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i));
    return sum * 0.2;
}
// Four bilinear taps a given number of source texels away on the diagonals.
vec4 Reduce(float reach)
{
    vec2 texel = reach / vec2(textureSize(_MainTex, 0));
    return (texture(_MainTex, v_UV + vec2(-texel.x, -texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, -texel.y)) +
            texture(_MainTex, v_UV + vec2(-texel.x, texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, texel.y))) * 0.25;
}
void main() { o_Color = SeparableBlur(vec2(0.0, 1.0)); }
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
uniform sampler2D _BloomImage;
uniform highp vec4 _PassParams;
// Seven taps a step of _PassParams.x texels apart along the axis, Gaussian weights.
vec4 SeparableBlur(vec2 axis)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i))) * weights[i];
    return sum;
}
// Five taps of equal weight, for the alternative passes.
vec4 BoxBlur(vec2 axis)
{
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 1; i < 3; ++i)
        sum += texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i));
    return sum * 0.2;
}
// Four bilinear taps a given number of source texels away on the diagonals.
vec4 Reduce(float reach)
{
    vec2 texel = reach / vec2(textureSize(_MainTex, 0));
    return (texture(_MainTex, v_UV + vec2(-texel.x, -texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, -texel.y)) +
            texture(_MainTex, v_UV + vec2(-texel.x, texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, texel.y))) * 0.25;
}
void main() { o_Color = SeparableBlur(vec2(0.0, 1.0)); }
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
uniform sampler2D _BloomImage;
uniform highp vec4 _PassParams;
// Seven taps a step of _PassParams.x texels apart along the axis, Gaussian weights.
vec4 SeparableBlur(vec2 axis)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i))) * weights[i];
    return sum;
}
// Five taps of equal weight, for the alternative passes.
vec4 BoxBlur(vec2 axis)
{
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 1; i < 3; ++i)
        sum += texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i));
    return sum * 0.2;
}
// Four bilinear taps a given number of source texels away on the diagonals.
vec4 Reduce(float reach)
{
    vec2 texel = reach / vec2(textureSize(_MainTex, 0));
    return (texture(_MainTex, v_UV + vec2(-texel.x, -texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, -texel.y)) +
            texture(_MainTex, v_UV + vec2(-texel.x, texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, texel.y))) * 0.25;
}
void main() { o_Color = SeparableBlur(vec2(1.0, 0.0)); }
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
uniform sampler2D _BloomImage;
uniform highp vec4 _PassParams;
// Seven taps a step of _PassParams.x texels apart along the axis, Gaussian weights.
vec4 SeparableBlur(vec2 axis)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i))) * weights[i];
    return sum;
}
// Five taps of equal weight, for the alternative passes.
vec4 BoxBlur(vec2 axis)
{
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 1; i < 3; ++i)
        sum += texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i));
    return sum * 0.2;
}
// Four bilinear taps a given number of source texels away on the diagonals.
vec4 Reduce(float reach)
{
    vec2 texel = reach / vec2(textureSize(_MainTex, 0));
    return (texture(_MainTex, v_UV + vec2(-texel.x, -texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, -texel.y)) +
            texture(_MainTex, v_UV + vec2(-texel.x, texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, texel.y))) * 0.25;
}
void main() { o_Color = SeparableBlur(vec2(1.0, 0.0)); }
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
uniform sampler2D _BloomImage;
uniform highp vec4 _PassParams;
// Seven taps a step of _PassParams.x texels apart along the axis, Gaussian weights.
vec4 SeparableBlur(vec2 axis)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i))) * weights[i];
    return sum;
}
// Five taps of equal weight, for the alternative passes.
vec4 BoxBlur(vec2 axis)
{
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 1; i < 3; ++i)
        sum += texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i));
    return sum * 0.2;
}
// Four bilinear taps a given number of source texels away on the diagonals.
vec4 Reduce(float reach)
{
    vec2 texel = reach / vec2(textureSize(_MainTex, 0));
    return (texture(_MainTex, v_UV + vec2(-texel.x, -texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, -texel.y)) +
            texture(_MainTex, v_UV + vec2(-texel.x, texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, texel.y))) * 0.25;
}
void main() { o_Color = BoxBlur(vec2(0.0, 1.0)); }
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
uniform sampler2D _BloomImage;
uniform highp vec4 _PassParams;
// Seven taps a step of _PassParams.x texels apart along the axis, Gaussian weights.
vec4 SeparableBlur(vec2 axis)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i))) * weights[i];
    return sum;
}
// Five taps of equal weight, for the alternative passes.
vec4 BoxBlur(vec2 axis)
{
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 1; i < 3; ++i)
        sum += texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i));
    return sum * 0.2;
}
// Four bilinear taps a given number of source texels away on the diagonals.
vec4 Reduce(float reach)
{
    vec2 texel = reach / vec2(textureSize(_MainTex, 0));
    return (texture(_MainTex, v_UV + vec2(-texel.x, -texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, -texel.y)) +
            texture(_MainTex, v_UV + vec2(-texel.x, texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, texel.y))) * 0.25;
}
void main() { o_Color = BoxBlur(vec2(0.0, 1.0)); }
#endif
" }
      }
    }
    // Pass 5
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
uniform sampler2D _BloomImage;
uniform highp vec4 _PassParams;
// Seven taps a step of _PassParams.x texels apart along the axis, Gaussian weights.
vec4 SeparableBlur(vec2 axis)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i))) * weights[i];
    return sum;
}
// Five taps of equal weight, for the alternative passes.
vec4 BoxBlur(vec2 axis)
{
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 1; i < 3; ++i)
        sum += texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i));
    return sum * 0.2;
}
// Four bilinear taps a given number of source texels away on the diagonals.
vec4 Reduce(float reach)
{
    vec2 texel = reach / vec2(textureSize(_MainTex, 0));
    return (texture(_MainTex, v_UV + vec2(-texel.x, -texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, -texel.y)) +
            texture(_MainTex, v_UV + vec2(-texel.x, texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, texel.y))) * 0.25;
}
void main() { o_Color = BoxBlur(vec2(1.0, 0.0)); }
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
uniform sampler2D _BloomImage;
uniform highp vec4 _PassParams;
// Seven taps a step of _PassParams.x texels apart along the axis, Gaussian weights.
vec4 SeparableBlur(vec2 axis)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i))) * weights[i];
    return sum;
}
// Five taps of equal weight, for the alternative passes.
vec4 BoxBlur(vec2 axis)
{
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 1; i < 3; ++i)
        sum += texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i));
    return sum * 0.2;
}
// Four bilinear taps a given number of source texels away on the diagonals.
vec4 Reduce(float reach)
{
    vec2 texel = reach / vec2(textureSize(_MainTex, 0));
    return (texture(_MainTex, v_UV + vec2(-texel.x, -texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, -texel.y)) +
            texture(_MainTex, v_UV + vec2(-texel.x, texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, texel.y))) * 0.25;
}
void main() { o_Color = BoxBlur(vec2(1.0, 0.0)); }
#endif
" }
      }
    }
  }
  Fallback Off
}
