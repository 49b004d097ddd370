// Colours through a 3D lookup volume: the colour, scaled by _LutScale and offset by _LutOffset onto
// the volume's texel centres, addresses _LutVolume. Pass 0 for gamma rendering; pass 1 (linear)
// looks up the gamma-encoded colour and decodes the result.
Shader "Hidden/ImageEffects/LookupVolume" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _LutVolume ("", 3D) = "" { }
    _LutScale ("", Float) = 0.9375
    _LutOffset ("", Float) = 0.03125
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
uniform highp sampler3D _LutVolume;
uniform highp vec4 _LutScale;
uniform highp vec4 _LutOffset;
// The eight texels around the colour are blended here: Mesa's llvmpipe was seen to filter this
// volume with coarse weights (and its depth axis nearest), far from the trilinear blend.
vec3 Lookup(vec3 c)
{
    vec3 size = vec3(textureSize(_LutVolume, 0));
    vec3 at = clamp((clamp(c, 0.0, 1.0) * _LutScale.x + _LutOffset.x) * size - 0.5, vec3(0.0), size - 1.0);
    ivec3 low = ivec3(floor(at));
    ivec3 high = min(low + 1, ivec3(size) - 1);
    vec3 f = at - vec3(low);
    vec3 c00 = mix(texelFetch(_LutVolume, low, 0).rgb, texelFetch(_LutVolume, ivec3(high.x, low.y, low.z), 0).rgb, f.x);
    vec3 c10 = mix(texelFetch(_LutVolume, ivec3(low.x, high.y, low.z), 0).rgb, texelFetch(_LutVolume, ivec3(high.x, high.y, low.z), 0).rgb, f.x);
    vec3 c01 = mix(texelFetch(_LutVolume, ivec3(low.x, low.y, high.z), 0).rgb, texelFetch(_LutVolume, ivec3(high.x, low.y, high.z), 0).rgb, f.x);
    vec3 c11 = mix(texelFetch(_LutVolume, ivec3(low.x, high.y, high.z), 0).rgb, texelFetch(_LutVolume, high, 0).rgb, f.x);
    return mix(mix(c00, c10, f.y), mix(c01, c11, f.y), f.z);
}
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(Lookup(c.rgb), c.a); }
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
uniform highp sampler3D _LutVolume;
uniform highp vec4 _LutScale;
uniform highp vec4 _LutOffset;
// The eight texels around the colour are blended here: Mesa's llvmpipe was seen to filter this
// volume with coarse weights (and its depth axis nearest), far from the trilinear blend.
vec3 Lookup(vec3 c)
{
    vec3 size = vec3(textureSize(_LutVolume, 0));
    vec3 at = clamp((clamp(c, 0.0, 1.0) * _LutScale.x + _LutOffset.x) * size - 0.5, vec3(0.0), size - 1.0);
    ivec3 low = ivec3(floor(at));
    ivec3 high = min(low + 1, ivec3(size) - 1);
    vec3 f = at - vec3(low);
    vec3 c00 = mix(texelFetch(_LutVolume, low, 0).rgb, texelFetch(_LutVolume, ivec3(high.x, low.y, low.z), 0).rgb, f.x);
    vec3 c10 = mix(texelFetch(_LutVolume, ivec3(low.x, high.y, low.z), 0).rgb, texelFetch(_LutVolume, ivec3(high.x, high.y, low.z), 0).rgb, f.x);
    vec3 c01 = mix(texelFetch(_LutVolume, ivec3(low.x, low.y, high.z), 0).rgb, texelFetch(_LutVolume, ivec3(high.x, low.y, high.z), 0).rgb, f.x);
    vec3 c11 = mix(texelFetch(_LutVolume, ivec3(low.x, high.y, high.z), 0).rgb, texelFetch(_LutVolume, high, 0).rgb, f.x);
    return mix(mix(c00, c10, f.y), mix(c01, c11, f.y), f.z);
}
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(Lookup(c.rgb), c.a); }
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
uniform highp sampler3D _LutVolume;
uniform highp vec4 _LutScale;
uniform highp vec4 _LutOffset;
// The eight texels around the colour are blended here: Mesa's llvmpipe was seen to filter this
// volume with coarse weights (and its depth axis nearest), far from the trilinear blend.
vec3 Lookup(vec3 c)
{
    vec3 size = vec3(textureSize(_LutVolume, 0));
    vec3 at = clamp((clamp(c, 0.0, 1.0) * _LutScale.x + _LutOffset.x) * size - 0.5, vec3(0.0), size - 1.0);
    ivec3 low = ivec3(floor(at));
    ivec3 high = min(low + 1, ivec3(size) - 1);
    vec3 f = at - vec3(low);
    vec3 c00 = mix(texelFetch(_LutVolume, low, 0).rgb, texelFetch(_LutVolume, ivec3(high.x, low.y, low.z), 0).rgb, f.x);
    vec3 c10 = mix(texelFetch(_LutVolume, ivec3(low.x, high.y, low.z), 0).rgb, texelFetch(_LutVolume, ivec3(high.x, high.y, low.z), 0).rgb, f.x);
    vec3 c01 = mix(texelFetch(_LutVolume, ivec3(low.x, low.y, high.z), 0).rgb, texelFetch(_LutVolume, ivec3(high.x, low.y, high.z), 0).rgb, f.x);
    vec3 c11 = mix(texelFetch(_LutVolume, ivec3(low.x, high.y, high.z), 0).rgb, texelFetch(_LutVolume, high, 0).rgb, f.x);
    return mix(mix(c00, c10, f.y), mix(c01, c11, f.y), f.z);
}
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(pow(Lookup(pow(c.rgb, vec3(1.0 / 2.2))), vec3(2.2)), c.a); }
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
uniform highp sampler3D _LutVolume;
uniform highp vec4 _LutScale;
uniform highp vec4 _LutOffset;
// The eight texels around the colour are blended here: Mesa's llvmpipe was seen to filter this
// volume with coarse weights (and its depth axis nearest), far from the trilinear blend.
vec3 Lookup(vec3 c)
{
    vec3 size = vec3(textureSize(_LutVolume, 0));
    vec3 at = clamp((clamp(c, 0.0, 1.0) * _LutScale.x + _LutOffset.x) * size - 0.5, vec3(0.0), size - 1.0);
    ivec3 low = ivec3(floor(at));
    ivec3 high = min(low + 1, ivec3(size) - 1);
    vec3 f = at - vec3(low);
    vec3 c00 = mix(texelFetch(_LutVolume, low, 0).rgb, texelFetch(_LutVolume, ivec3(high.x, low.y, low.z), 0).rgb, f.x);
    vec3 c10 = mix(texelFetch(_LutVolume, ivec3(low.x, high.y, low.z), 0).rgb, texelFetch(_LutVolume, ivec3(high.x, high.y, low.z), 0).rgb, f.x);
    vec3 c01 = mix(texelFetch(_LutVolume, ivec3(low.x, low.y, high.z), 0).rgb, texelFetch(_LutVolume, ivec3(high.x, low.y, high.z), 0).rgb, f.x);
    vec3 c11 = mix(texelFetch(_LutVolume, ivec3(low.x, high.y, high.z), 0).rgb, texelFetch(_LutVolume, high, 0).rgb, f.x);
    return mix(mix(c00, c10, f.y), mix(c01, c11, f.y), f.z);
}
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(pow(Lookup(pow(c.rgb, vec3(1.0 / 2.2))), vec3(2.2)), c.a); }
#endif
" }
      }
    }
  }
  Fallback Off
}
