// The blooms' down-sampling, masking and final blends. Passes 0 (screen blend) and 1 (added, for HDR)
// put the bloom in _MainTex over the image in _BaseImage at _BlendIntensity; 2 and 6 reduce; 3 masks
// the source by _BaseImage; 7 multiplies the target by the mask in _BaseImage in place; 9 adds the
// source at _BlendIntensity over the target; 10 screens the source over the target; 4, 5 and 8 copy.
Shader "Hidden/ImageEffects/BloomComposite" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _BaseImage ("", 2D) = "white" { }
    _BlendIntensity ("", Float) = 1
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main() { vec4 base = texture(_BaseImage, v_UV); vec4 glow = clamp(texture(_MainTex, v_UV) * _BlendIntensity.x, 0.0, 1.0); o_Color = 1.0 - (1.0 - base) * (1.0 - glow); }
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main() { vec4 base = texture(_BaseImage, v_UV); vec4 glow = clamp(texture(_MainTex, v_UV) * _BlendIntensity.x, 0.0, 1.0); o_Color = 1.0 - (1.0 - base) * (1.0 - glow); }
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main() { o_Color = texture(_BaseImage, v_UV) + texture(_MainTex, v_UV) * _BlendIntensity.x; }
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main() { o_Color = texture(_BaseImage, v_UV) + texture(_MainTex, v_UV) * _BlendIntensity.x; }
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main() { o_Color = texture(_MainTex, v_UV) * texture(_BaseImage, v_UV); }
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main() { o_Color = texture(_MainTex, v_UV) * texture(_BaseImage, v_UV); }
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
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
    // Pass 6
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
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
    // Pass 7
    Pass {
      ZTest Always Cull Off ZWrite Off
      Blend DstColor Zero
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main() { o_Color = texture(_BaseImage, v_UV); }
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main() { o_Color = texture(_BaseImage, v_UV); }
#endif
" }
      }
    }
    // Pass 8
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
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
    // Pass 9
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main() { o_Color = texture(_MainTex, v_UV) * _BlendIntensity.x; }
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
void main() { o_Color = texture(_MainTex, v_UV) * _BlendIntensity.x; }
#endif
" }
      }
    }
    // Pass 10
    Pass {
      ZTest Always Cull Off ZWrite Off
      Blend One OneMinusSrcColor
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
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
uniform sampler2D _BaseImage;
uniform highp vec4 _BlendIntensity;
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
  }
  Fallback Off
}
