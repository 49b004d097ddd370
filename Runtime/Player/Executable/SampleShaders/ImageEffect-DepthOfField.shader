// Depth of field. Pass 0 writes each pixel's blur amount (from depth and _FocusCurve: 1, sharp range,
// aperture factor, focal depth) into alpha, negative in front of the focus; 4 keeps the foreground;
// 2, 5, 19 and 21 blur along _SampleOffsets.xy texels; 3 and 13 merge the foreground; 6 and 15
// reduce; 11 and 17 are the disc blurs of _SampleOffsets.y texels; 9, 12 and 18 composite with
// _BlurredImageLow (9 also with _ForegroundImage); 16 shows the blur amounts; the rest copy.
Shader "Hidden/ImageEffects/DepthOfField" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _ForegroundImage ("", 2D) = "black" { }
    _BlurredImageLow ("", 2D) = "black" { }
    _FocusCurve ("", Vector) = (1, 0.05, 1, 0.1)
    _SampleOffsets ("", Vector) = (0, 1, 0, 1)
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = vec4(texture(_MainTex, v_UV).rgb, BlurAmount(v_UV)); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = vec4(texture(_MainTex, v_UV).rgb, BlurAmount(v_UV)); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = texture(_MainTex, v_UV); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = BlurAlongOffsets(_SampleOffsets.xy); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = BlurAlongOffsets(_SampleOffsets.xy); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { vec4 f = texture(_MainTex, v_UV); o_Color = vec4(f.rgb, clamp(-f.a, 0.0, 1.0)); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { vec4 f = texture(_MainTex, v_UV); o_Color = vec4(f.rgb, clamp(-f.a, 0.0, 1.0)); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = c.a < 0.0 ? c : vec4(c.rgb, 0.0); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = c.a < 0.0 ? c : vec4(c.rgb, 0.0); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = BlurAlongOffsets(_SampleOffsets.xy); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = BlurAlongOffsets(_SampleOffsets.xy); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { vec2 t = Texel(_MainTex) * 0.5; o_Color = (texture(_MainTex, v_UV - t) + texture(_MainTex, v_UV + t) + texture(_MainTex, v_UV + vec2(t.x, -t.y)) + texture(_MainTex, v_UV + vec2(-t.x, t.y))) * 0.25; }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { vec2 t = Texel(_MainTex) * 0.5; o_Color = (texture(_MainTex, v_UV - t) + texture(_MainTex, v_UV + t) + texture(_MainTex, v_UV + vec2(t.x, -t.y)) + texture(_MainTex, v_UV + vec2(-t.x, t.y))) * 0.25; }
#endif
" }
      }
    }
    // Pass 7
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = texture(_MainTex, v_UV); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = texture(_MainTex, v_UV); }
#endif
" }
      }
    }
    // Pass 9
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { vec4 c = Composite(_BlurredImageLow); vec4 f = texture(_ForegroundImage, v_UV); o_Color = vec4(mix(c.rgb, f.rgb, clamp(-f.a, 0.0, 1.0)), c.a); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { vec4 c = Composite(_BlurredImageLow); vec4 f = texture(_ForegroundImage, v_UV); o_Color = vec4(mix(c.rgb, f.rgb, clamp(-f.a, 0.0, 1.0)), c.a); }
#endif
" }
      }
    }
    // Pass 10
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = texture(_MainTex, v_UV); }
#endif
" }
      }
    }
    // Pass 11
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = DiscBlur(2); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = DiscBlur(2); }
#endif
" }
      }
    }
    // Pass 12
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = Composite(_BlurredImageLow); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = Composite(_BlurredImageLow); }
#endif
" }
      }
    }
    // Pass 13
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { vec4 c = texture(_MainTex, v_UV); float f = texture(_ForegroundImage, v_UV).a; o_Color = vec4(c.rgb, f < c.a ? f : c.a); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { vec4 c = texture(_MainTex, v_UV); float f = texture(_ForegroundImage, v_UV).a; o_Color = vec4(c.rgb, f < c.a ? f : c.a); }
#endif
" }
      }
    }
    // Pass 14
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = texture(_MainTex, v_UV); }
#endif
" }
      }
    }
    // Pass 15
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { vec2 t = Texel(_MainTex) * 0.5; o_Color = (texture(_MainTex, v_UV - t) + texture(_MainTex, v_UV + t) + texture(_MainTex, v_UV + vec2(t.x, -t.y)) + texture(_MainTex, v_UV + vec2(-t.x, t.y))) * 0.25; }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { vec2 t = Texel(_MainTex) * 0.5; o_Color = (texture(_MainTex, v_UV - t) + texture(_MainTex, v_UV + t) + texture(_MainTex, v_UV + vec2(t.x, -t.y)) + texture(_MainTex, v_UV + vec2(-t.x, t.y))) * 0.25; }
#endif
" }
      }
    }
    // Pass 16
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(mix(c.rgb, vec3(max(c.a, 0.0), max(-c.a, 0.0), 0.0), 0.5), 1.0); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(mix(c.rgb, vec3(max(c.a, 0.0), max(-c.a, 0.0), 0.0), 0.5), 1.0); }
#endif
" }
      }
    }
    // Pass 17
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = DiscBlur(3); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = DiscBlur(3); }
#endif
" }
      }
    }
    // Pass 18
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = Composite(_BlurredImageLow); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = Composite(_BlurredImageLow); }
#endif
" }
      }
    }
    // Pass 19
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = BlurAlongOffsets(_SampleOffsets.xy); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = BlurAlongOffsets(_SampleOffsets.xy); }
#endif
" }
      }
    }
    // Pass 20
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = texture(_MainTex, v_UV); }
#endif
" }
      }
    }
    // Pass 21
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = BlurAlongOffsets(_SampleOffsets.xy); }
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
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
void main() { o_Color = BlurAlongOffsets(_SampleOffsets.xy); }
#endif
" }
      }
    }
  }
  Fallback Off
}
