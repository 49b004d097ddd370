// Global fog over _EffectSource along the camera's corner rays (the vertex z picks the row of
// _ViewCornerRays): pass 0 distance and height fog, 1 distance fog, 2 height fog, with the scene's fog
// mode, coefficients and colour; far pixels are skipped when _DistanceFogSettings.y is 1.
Shader "Hidden/ImageEffects/GlobalFog" {
  Properties {
    _EffectSource ("", 2D) = "white" { }
  }
  SubShader {
    // Pass 0
    Pass {
      ZTest Always Cull Off ZWrite Off
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _ViewCornerRays;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
out highp vec3 v_Ray;
void main()
{
    int row = int(_glesVertex.z + 0.5);
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.0, 1.0);
    v_UV = _glesMultiTexCoord0.xy;
    v_Ray = vec3(_ViewCornerRays[0][row], _ViewCornerRays[1][row], _ViewCornerRays[2][row]);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _EffectSource;
uniform highp vec4 _CameraWorldPos;
uniform highp vec4 _HeightFogSettings;
uniform highp vec4 _DistanceFogSettings;
uniform highp vec4 _SceneFogCoefficients;
uniform highp vec4 _SceneFogKind;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 orlen_FogColor;
in highp vec3 v_Ray;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The fog amount (1 no fog) of a distance with the scene's fog mode.
float FogFactor(float distance)
{
    float mode = _SceneFogKind.x;
    float f = 1.0;
    if (mode < 1.5)
        f = distance * _SceneFogCoefficients.z + _SceneFogCoefficients.w;
    else if (mode < 2.5)
        f = exp2(-_SceneFogCoefficients.y * distance);
    else
        f = exp2(-pow(_SceneFogCoefficients.x * distance, 2.0));
    return clamp(f, 0.0, 1.0);
}
float DistanceFog(float depth01, vec3 ray)
{
    float distance = _SceneFogKind.y > 0.5 ? length(ray * depth01) : depth01 * _ProjectionParams.z;
    return max(distance + _DistanceFogSettings.x, 0.0);
}
// The fog along the ray through the layer below _HeightFogSettings.x.
float HeightFog(vec3 ray)
{
    vec3 toPixel = ray;
    float fromTop = _HeightFogSettings.y;
    float below = _HeightFogSettings.z;
    float k = below;
    float fdotc = fromTop;
    float fdotp = fromTop + toPixel.y;
    float fdotv = toPixel.y;
    float c1 = k * (fdotp + fdotc);
    float c2 = (1.0 - 2.0 * k) * fdotp;
    float g = min(c2, 0.0);
    g = -length(toPixel) * _HeightFogSettings.w * (c1 - g * g / abs(fdotv + 1.0e-5));
    return g;
}
vec4 Fogged(float amount)
{
    vec4 scene = texture(_EffectSource, v_UV);
    return vec4(mix(orlen_FogColor.rgb, scene.rgb, amount), scene.a);
}
void main()
{
    float depth = Linear01Depth(v_UV);
    vec3 ray = v_Ray * depth;
    float distance = DistanceFog(depth, v_Ray) + HeightFog(ray) * -1.0;
    float amount = FogFactor(max(distance, 0.0));
    if (_DistanceFogSettings.y < 1.5 && depth > 0.9999)
        amount = 1.0;
    o_Color = Fogged(amount);
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _ViewCornerRays;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
out highp vec3 v_Ray;
void main()
{
    int row = int(_glesVertex.z + 0.5);
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.0, 1.0);
    v_UV = _glesMultiTexCoord0.xy;
    v_Ray = vec3(_ViewCornerRays[0][row], _ViewCornerRays[1][row], _ViewCornerRays[2][row]);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _EffectSource;
uniform highp vec4 _CameraWorldPos;
uniform highp vec4 _HeightFogSettings;
uniform highp vec4 _DistanceFogSettings;
uniform highp vec4 _SceneFogCoefficients;
uniform highp vec4 _SceneFogKind;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 orlen_FogColor;
in highp vec3 v_Ray;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The fog amount (1 no fog) of a distance with the scene's fog mode.
float FogFactor(float distance)
{
    float mode = _SceneFogKind.x;
    float f = 1.0;
    if (mode < 1.5)
        f = distance * _SceneFogCoefficients.z + _SceneFogCoefficients.w;
    else if (mode < 2.5)
        f = exp2(-_SceneFogCoefficients.y * distance);
    else
        f = exp2(-pow(_SceneFogCoefficients.x * distance, 2.0));
    return clamp(f, 0.0, 1.0);
}
float DistanceFog(float depth01, vec3 ray)
{
    float distance = _SceneFogKind.y > 0.5 ? length(ray * depth01) : depth01 * _ProjectionParams.z;
    return max(distance + _DistanceFogSettings.x, 0.0);
}
// The fog along the ray through the layer below _HeightFogSettings.x.
float HeightFog(vec3 ray)
{
    vec3 toPixel = ray;
    float fromTop = _HeightFogSettings.y;
    float below = _HeightFogSettings.z;
    float k = below;
    float fdotc = fromTop;
    float fdotp = fromTop + toPixel.y;
    float fdotv = toPixel.y;
    float c1 = k * (fdotp + fdotc);
    float c2 = (1.0 - 2.0 * k) * fdotp;
    float g = min(c2, 0.0);
    g = -length(toPixel) * _HeightFogSettings.w * (c1 - g * g / abs(fdotv + 1.0e-5));
    return g;
}
vec4 Fogged(float amount)
{
    vec4 scene = texture(_EffectSource, v_UV);
    return vec4(mix(orlen_FogColor.rgb, scene.rgb, amount), scene.a);
}
void main()
{
    float depth = Linear01Depth(v_UV);
    vec3 ray = v_Ray * depth;
    float distance = DistanceFog(depth, v_Ray) + HeightFog(ray) * -1.0;
    float amount = FogFactor(max(distance, 0.0));
    if (_DistanceFogSettings.y < 1.5 && depth > 0.9999)
        amount = 1.0;
    o_Color = Fogged(amount);
}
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
uniform highp mat4 _ViewCornerRays;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
out highp vec3 v_Ray;
void main()
{
    int row = int(_glesVertex.z + 0.5);
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.0, 1.0);
    v_UV = _glesMultiTexCoord0.xy;
    v_Ray = vec3(_ViewCornerRays[0][row], _ViewCornerRays[1][row], _ViewCornerRays[2][row]);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _EffectSource;
uniform highp vec4 _CameraWorldPos;
uniform highp vec4 _HeightFogSettings;
uniform highp vec4 _DistanceFogSettings;
uniform highp vec4 _SceneFogCoefficients;
uniform highp vec4 _SceneFogKind;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 orlen_FogColor;
in highp vec3 v_Ray;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The fog amount (1 no fog) of a distance with the scene's fog mode.
float FogFactor(float distance)
{
    float mode = _SceneFogKind.x;
    float f = 1.0;
    if (mode < 1.5)
        f = distance * _SceneFogCoefficients.z + _SceneFogCoefficients.w;
    else if (mode < 2.5)
        f = exp2(-_SceneFogCoefficients.y * distance);
    else
        f = exp2(-pow(_SceneFogCoefficients.x * distance, 2.0));
    return clamp(f, 0.0, 1.0);
}
float DistanceFog(float depth01, vec3 ray)
{
    float distance = _SceneFogKind.y > 0.5 ? length(ray * depth01) : depth01 * _ProjectionParams.z;
    return max(distance + _DistanceFogSettings.x, 0.0);
}
// The fog along the ray through the layer below _HeightFogSettings.x.
float HeightFog(vec3 ray)
{
    vec3 toPixel = ray;
    float fromTop = _HeightFogSettings.y;
    float below = _HeightFogSettings.z;
    float k = below;
    float fdotc = fromTop;
    float fdotp = fromTop + toPixel.y;
    float fdotv = toPixel.y;
    float c1 = k * (fdotp + fdotc);
    float c2 = (1.0 - 2.0 * k) * fdotp;
    float g = min(c2, 0.0);
    g = -length(toPixel) * _HeightFogSettings.w * (c1 - g * g / abs(fdotv + 1.0e-5));
    return g;
}
vec4 Fogged(float amount)
{
    vec4 scene = texture(_EffectSource, v_UV);
    return vec4(mix(orlen_FogColor.rgb, scene.rgb, amount), scene.a);
}
void main()
{
    float depth = Linear01Depth(v_UV);
    float amount = FogFactor(DistanceFog(depth, v_Ray));
    if (_DistanceFogSettings.y < 1.5 && depth > 0.9999)
        amount = 1.0;
    o_Color = Fogged(amount);
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _ViewCornerRays;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
out highp vec3 v_Ray;
void main()
{
    int row = int(_glesVertex.z + 0.5);
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.0, 1.0);
    v_UV = _glesMultiTexCoord0.xy;
    v_Ray = vec3(_ViewCornerRays[0][row], _ViewCornerRays[1][row], _ViewCornerRays[2][row]);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _EffectSource;
uniform highp vec4 _CameraWorldPos;
uniform highp vec4 _HeightFogSettings;
uniform highp vec4 _DistanceFogSettings;
uniform highp vec4 _SceneFogCoefficients;
uniform highp vec4 _SceneFogKind;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 orlen_FogColor;
in highp vec3 v_Ray;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The fog amount (1 no fog) of a distance with the scene's fog mode.
float FogFactor(float distance)
{
    float mode = _SceneFogKind.x;
    float f = 1.0;
    if (mode < 1.5)
        f = distance * _SceneFogCoefficients.z + _SceneFogCoefficients.w;
    else if (mode < 2.5)
        f = exp2(-_SceneFogCoefficients.y * distance);
    else
        f = exp2(-pow(_SceneFogCoefficients.x * distance, 2.0));
    return clamp(f, 0.0, 1.0);
}
float DistanceFog(float depth01, vec3 ray)
{
    float distance = _SceneFogKind.y > 0.5 ? length(ray * depth01) : depth01 * _ProjectionParams.z;
    return max(distance + _DistanceFogSettings.x, 0.0);
}
// The fog along the ray through the layer below _HeightFogSettings.x.
float HeightFog(vec3 ray)
{
    vec3 toPixel = ray;
    float fromTop = _HeightFogSettings.y;
    float below = _HeightFogSettings.z;
    float k = below;
    float fdotc = fromTop;
    float fdotp = fromTop + toPixel.y;
    float fdotv = toPixel.y;
    float c1 = k * (fdotp + fdotc);
    float c2 = (1.0 - 2.0 * k) * fdotp;
    float g = min(c2, 0.0);
    g = -length(toPixel) * _HeightFogSettings.w * (c1 - g * g / abs(fdotv + 1.0e-5));
    return g;
}
vec4 Fogged(float amount)
{
    vec4 scene = texture(_EffectSource, v_UV);
    return vec4(mix(orlen_FogColor.rgb, scene.rgb, amount), scene.a);
}
void main()
{
    float depth = Linear01Depth(v_UV);
    float amount = FogFactor(DistanceFog(depth, v_Ray));
    if (_DistanceFogSettings.y < 1.5 && depth > 0.9999)
        amount = 1.0;
    o_Color = Fogged(amount);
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
uniform highp mat4 _ViewCornerRays;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
out highp vec3 v_Ray;
void main()
{
    int row = int(_glesVertex.z + 0.5);
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.0, 1.0);
    v_UV = _glesMultiTexCoord0.xy;
    v_Ray = vec3(_ViewCornerRays[0][row], _ViewCornerRays[1][row], _ViewCornerRays[2][row]);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _EffectSource;
uniform highp vec4 _CameraWorldPos;
uniform highp vec4 _HeightFogSettings;
uniform highp vec4 _DistanceFogSettings;
uniform highp vec4 _SceneFogCoefficients;
uniform highp vec4 _SceneFogKind;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 orlen_FogColor;
in highp vec3 v_Ray;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The fog amount (1 no fog) of a distance with the scene's fog mode.
float FogFactor(float distance)
{
    float mode = _SceneFogKind.x;
    float f = 1.0;
    if (mode < 1.5)
        f = distance * _SceneFogCoefficients.z + _SceneFogCoefficients.w;
    else if (mode < 2.5)
        f = exp2(-_SceneFogCoefficients.y * distance);
    else
        f = exp2(-pow(_SceneFogCoefficients.x * distance, 2.0));
    return clamp(f, 0.0, 1.0);
}
float DistanceFog(float depth01, vec3 ray)
{
    float distance = _SceneFogKind.y > 0.5 ? length(ray * depth01) : depth01 * _ProjectionParams.z;
    return max(distance + _DistanceFogSettings.x, 0.0);
}
// The fog along the ray through the layer below _HeightFogSettings.x.
float HeightFog(vec3 ray)
{
    vec3 toPixel = ray;
    float fromTop = _HeightFogSettings.y;
    float below = _HeightFogSettings.z;
    float k = below;
    float fdotc = fromTop;
    float fdotp = fromTop + toPixel.y;
    float fdotv = toPixel.y;
    float c1 = k * (fdotp + fdotc);
    float c2 = (1.0 - 2.0 * k) * fdotp;
    float g = min(c2, 0.0);
    g = -length(toPixel) * _HeightFogSettings.w * (c1 - g * g / abs(fdotv + 1.0e-5));
    return g;
}
vec4 Fogged(float amount)
{
    vec4 scene = texture(_EffectSource, v_UV);
    return vec4(mix(orlen_FogColor.rgb, scene.rgb, amount), scene.a);
}
void main()
{
    float depth = Linear01Depth(v_UV);
    o_Color = Fogged(FogFactor(max(-HeightFog(v_Ray * depth), 0.0)));
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _ViewCornerRays;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
out highp vec3 v_Ray;
void main()
{
    int row = int(_glesVertex.z + 0.5);
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.0, 1.0);
    v_UV = _glesMultiTexCoord0.xy;
    v_Ray = vec3(_ViewCornerRays[0][row], _ViewCornerRays[1][row], _ViewCornerRays[2][row]);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 v_UV;
out lowp vec4 o_Color;
uniform sampler2D _EffectSource;
uniform highp vec4 _CameraWorldPos;
uniform highp vec4 _HeightFogSettings;
uniform highp vec4 _DistanceFogSettings;
uniform highp vec4 _SceneFogCoefficients;
uniform highp vec4 _SceneFogKind;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 orlen_FogColor;
in highp vec3 v_Ray;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The fog amount (1 no fog) of a distance with the scene's fog mode.
float FogFactor(float distance)
{
    float mode = _SceneFogKind.x;
    float f = 1.0;
    if (mode < 1.5)
        f = distance * _SceneFogCoefficients.z + _SceneFogCoefficients.w;
    else if (mode < 2.5)
        f = exp2(-_SceneFogCoefficients.y * distance);
    else
        f = exp2(-pow(_SceneFogCoefficients.x * distance, 2.0));
    return clamp(f, 0.0, 1.0);
}
float DistanceFog(float depth01, vec3 ray)
{
    float distance = _SceneFogKind.y > 0.5 ? length(ray * depth01) : depth01 * _ProjectionParams.z;
    return max(distance + _DistanceFogSettings.x, 0.0);
}
// The fog along the ray through the layer below _HeightFogSettings.x.
float HeightFog(vec3 ray)
{
    vec3 toPixel = ray;
    float fromTop = _HeightFogSettings.y;
    float below = _HeightFogSettings.z;
    float k = below;
    float fdotc = fromTop;
    float fdotp = fromTop + toPixel.y;
    float fdotv = toPixel.y;
    float c1 = k * (fdotp + fdotc);
    float c2 = (1.0 - 2.0 * k) * fdotp;
    float g = min(c2, 0.0);
    g = -length(toPixel) * _HeightFogSettings.w * (c1 - g * g / abs(fdotv + 1.0e-5));
    return g;
}
vec4 Fogged(float amount)
{
    vec4 scene = texture(_EffectSource, v_UV);
    return vec4(mix(orlen_FogColor.rgb, scene.rgb, amount), scene.a);
}
void main()
{
    float depth = Linear01Depth(v_UV);
    o_Color = Fogged(FogFactor(max(-HeightFog(v_Ray * depth), 0.0)));
}
#endif
" }
      }
    }
  }
  Fallback Off
}
