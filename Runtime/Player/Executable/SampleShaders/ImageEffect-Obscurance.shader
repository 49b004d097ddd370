// Ambient obscurance: 0 compares each pixel's view position with eight rotated samples within
// _SampleRadius; 1 blurs along _BlurAxis by _BlurSpread; 2 multiplies _OcclusionImage into the image
// at _BlendIntensity; 4 up-samples; 3 copies.
Shader "Hidden/ImageEffects/Obscurance" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _RandomPattern ("", 2D) = "grey" { }
    _OcclusionImage ("", 2D) = "white" { }
    _SampleRadius ("", Float) = 0.2
    _SampleRadiusSq ("", Float) = 0.04
    _BlendIntensity ("", Float) = 0.5
    _BlurSpread ("", Float) = 1.25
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
uniform sampler2D _RandomPattern;
uniform sampler2D _OcclusionImage;
uniform highp vec4 _ViewReconstruct;
uniform highp mat4 _InvProjection;
uniform highp vec4 _SampleRadius;
uniform highp vec4 _SampleRadiusSq;
uniform highp vec4 _BlendIntensity;
uniform highp vec4 _BlurSpread;
uniform highp vec4 _BlurAxis;
uniform highp vec4 _ProjectionParams;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The view position of a texel from its depth and the projection's reconstruction terms.
vec3 ViewPosition(vec2 uv)
{
    float depth = Linear01Depth(uv) * _ProjectionParams.z;
    vec2 screen = uv * vec2(textureSize(_MainTex, 0));
    return vec3((screen * _ViewReconstruct.xy + _ViewReconstruct.zw) * depth, depth);
}
void main()
{
    vec3 centre = ViewPosition(v_UV);
    float angle = texture(_RandomPattern, v_UV * 16.0).r * 6.2831853;
    float obscured = 0.0;
    for (int i = 0; i < 8; ++i)
    {
        float a = angle + float(i) * 0.7853982;
        vec2 uv = v_UV + vec2(cos(a), sin(a)) * _SampleRadius.x / max(centre.z, 0.1) * (float(i % 4) + 1.0) * 0.25;
        vec3 d = ViewPosition(uv) - centre;
        obscured += max(0.0, -d.z - 0.01) * step(dot(d, d), _SampleRadiusSq.x) / (dot(d, d) + 0.01);
    }
    float a = clamp(1.0 - obscured * 0.25, 0.0, 1.0);
    o_Color = vec4(a);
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
uniform sampler2D _RandomPattern;
uniform sampler2D _OcclusionImage;
uniform highp vec4 _ViewReconstruct;
uniform highp mat4 _InvProjection;
uniform highp vec4 _SampleRadius;
uniform highp vec4 _SampleRadiusSq;
uniform highp vec4 _BlendIntensity;
uniform highp vec4 _BlurSpread;
uniform highp vec4 _BlurAxis;
uniform highp vec4 _ProjectionParams;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The view position of a texel from its depth and the projection's reconstruction terms.
vec3 ViewPosition(vec2 uv)
{
    float depth = Linear01Depth(uv) * _ProjectionParams.z;
    vec2 screen = uv * vec2(textureSize(_MainTex, 0));
    return vec3((screen * _ViewReconstruct.xy + _ViewReconstruct.zw) * depth, depth);
}
void main()
{
    vec3 centre = ViewPosition(v_UV);
    float angle = texture(_RandomPattern, v_UV * 16.0).r * 6.2831853;
    float obscured = 0.0;
    for (int i = 0; i < 8; ++i)
    {
        float a = angle + float(i) * 0.7853982;
        vec2 uv = v_UV + vec2(cos(a), sin(a)) * _SampleRadius.x / max(centre.z, 0.1) * (float(i % 4) + 1.0) * 0.25;
        vec3 d = ViewPosition(uv) - centre;
        obscured += max(0.0, -d.z - 0.01) * step(dot(d, d), _SampleRadiusSq.x) / (dot(d, d) + 0.01);
    }
    float a = clamp(1.0 - obscured * 0.25, 0.0, 1.0);
    o_Color = vec4(a);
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
uniform sampler2D _RandomPattern;
uniform sampler2D _OcclusionImage;
uniform highp vec4 _ViewReconstruct;
uniform highp mat4 _InvProjection;
uniform highp vec4 _SampleRadius;
uniform highp vec4 _SampleRadiusSq;
uniform highp vec4 _BlendIntensity;
uniform highp vec4 _BlurSpread;
uniform highp vec4 _BlurAxis;
uniform highp vec4 _ProjectionParams;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The view position of a texel from its depth and the projection's reconstruction terms.
vec3 ViewPosition(vec2 uv)
{
    float depth = Linear01Depth(uv) * _ProjectionParams.z;
    vec2 screen = uv * vec2(textureSize(_MainTex, 0));
    return vec3((screen * _ViewReconstruct.xy + _ViewReconstruct.zw) * depth, depth);
}
void main()
{
    vec2 step = _BlurAxis.xy * _BlurSpread.x / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV) * 0.4;
    sum += (texture(_MainTex, v_UV + step) + texture(_MainTex, v_UV - step)) * 0.2;
    sum += (texture(_MainTex, v_UV + step * 2.0) + texture(_MainTex, v_UV - step * 2.0)) * 0.1;
    o_Color = sum;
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
uniform sampler2D _RandomPattern;
uniform sampler2D _OcclusionImage;
uniform highp vec4 _ViewReconstruct;
uniform highp mat4 _InvProjection;
uniform highp vec4 _SampleRadius;
uniform highp vec4 _SampleRadiusSq;
uniform highp vec4 _BlendIntensity;
uniform highp vec4 _BlurSpread;
uniform highp vec4 _BlurAxis;
uniform highp vec4 _ProjectionParams;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The view position of a texel from its depth and the projection's reconstruction terms.
vec3 ViewPosition(vec2 uv)
{
    float depth = Linear01Depth(uv) * _ProjectionParams.z;
    vec2 screen = uv * vec2(textureSize(_MainTex, 0));
    return vec3((screen * _ViewReconstruct.xy + _ViewReconstruct.zw) * depth, depth);
}
void main()
{
    vec2 step = _BlurAxis.xy * _BlurSpread.x / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV) * 0.4;
    sum += (texture(_MainTex, v_UV + step) + texture(_MainTex, v_UV - step)) * 0.2;
    sum += (texture(_MainTex, v_UV + step * 2.0) + texture(_MainTex, v_UV - step * 2.0)) * 0.1;
    o_Color = sum;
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
uniform sampler2D _RandomPattern;
uniform sampler2D _OcclusionImage;
uniform highp vec4 _ViewReconstruct;
uniform highp mat4 _InvProjection;
uniform highp vec4 _SampleRadius;
uniform highp vec4 _SampleRadiusSq;
uniform highp vec4 _BlendIntensity;
uniform highp vec4 _BlurSpread;
uniform highp vec4 _BlurAxis;
uniform highp vec4 _ProjectionParams;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The view position of a texel from its depth and the projection's reconstruction terms.
vec3 ViewPosition(vec2 uv)
{
    float depth = Linear01Depth(uv) * _ProjectionParams.z;
    vec2 screen = uv * vec2(textureSize(_MainTex, 0));
    return vec3((screen * _ViewReconstruct.xy + _ViewReconstruct.zw) * depth, depth);
}
void main() { vec4 c = texture(_MainTex, v_UV); float a = texture(_OcclusionImage, v_UV).r; o_Color = vec4(c.rgb * mix(1.0, a, clamp(_BlendIntensity.x, 0.0, 1.0)), c.a); }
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
uniform sampler2D _RandomPattern;
uniform sampler2D _OcclusionImage;
uniform highp vec4 _ViewReconstruct;
uniform highp mat4 _InvProjection;
uniform highp vec4 _SampleRadius;
uniform highp vec4 _SampleRadiusSq;
uniform highp vec4 _BlendIntensity;
uniform highp vec4 _BlurSpread;
uniform highp vec4 _BlurAxis;
uniform highp vec4 _ProjectionParams;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The view position of a texel from its depth and the projection's reconstruction terms.
vec3 ViewPosition(vec2 uv)
{
    float depth = Linear01Depth(uv) * _ProjectionParams.z;
    vec2 screen = uv * vec2(textureSize(_MainTex, 0));
    return vec3((screen * _ViewReconstruct.xy + _ViewReconstruct.zw) * depth, depth);
}
void main() { vec4 c = texture(_MainTex, v_UV); float a = texture(_OcclusionImage, v_UV).r; o_Color = vec4(c.rgb * mix(1.0, a, clamp(_BlendIntensity.x, 0.0, 1.0)), c.a); }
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
uniform sampler2D _RandomPattern;
uniform sampler2D _OcclusionImage;
uniform highp vec4 _ViewReconstruct;
uniform highp mat4 _InvProjection;
uniform highp vec4 _SampleRadius;
uniform highp vec4 _SampleRadiusSq;
uniform highp vec4 _BlendIntensity;
uniform highp vec4 _BlurSpread;
uniform highp vec4 _BlurAxis;
uniform highp vec4 _ProjectionParams;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The view position of a texel from its depth and the projection's reconstruction terms.
vec3 ViewPosition(vec2 uv)
{
    float depth = Linear01Depth(uv) * _ProjectionParams.z;
    vec2 screen = uv * vec2(textureSize(_MainTex, 0));
    return vec3((screen * _ViewReconstruct.xy + _ViewReconstruct.zw) * depth, depth);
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
uniform sampler2D _RandomPattern;
uniform sampler2D _OcclusionImage;
uniform highp vec4 _ViewReconstruct;
uniform highp mat4 _InvProjection;
uniform highp vec4 _SampleRadius;
uniform highp vec4 _SampleRadiusSq;
uniform highp vec4 _BlendIntensity;
uniform highp vec4 _BlurSpread;
uniform highp vec4 _BlurAxis;
uniform highp vec4 _ProjectionParams;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The view position of a texel from its depth and the projection's reconstruction terms.
vec3 ViewPosition(vec2 uv)
{
    float depth = Linear01Depth(uv) * _ProjectionParams.z;
    vec2 screen = uv * vec2(textureSize(_MainTex, 0));
    return vec3((screen * _ViewReconstruct.xy + _ViewReconstruct.zw) * depth, depth);
}
void main() { o_Color = texture(_MainTex, v_UV); }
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
uniform sampler2D _RandomPattern;
uniform sampler2D _OcclusionImage;
uniform highp vec4 _ViewReconstruct;
uniform highp mat4 _InvProjection;
uniform highp vec4 _SampleRadius;
uniform highp vec4 _SampleRadiusSq;
uniform highp vec4 _BlendIntensity;
uniform highp vec4 _BlurSpread;
uniform highp vec4 _BlurAxis;
uniform highp vec4 _ProjectionParams;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The view position of a texel from its depth and the projection's reconstruction terms.
vec3 ViewPosition(vec2 uv)
{
    float depth = Linear01Depth(uv) * _ProjectionParams.z;
    vec2 screen = uv * vec2(textureSize(_MainTex, 0));
    return vec3((screen * _ViewReconstruct.xy + _ViewReconstruct.zw) * depth, depth);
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
uniform sampler2D _RandomPattern;
uniform sampler2D _OcclusionImage;
uniform highp vec4 _ViewReconstruct;
uniform highp mat4 _InvProjection;
uniform highp vec4 _SampleRadius;
uniform highp vec4 _SampleRadiusSq;
uniform highp vec4 _BlendIntensity;
uniform highp vec4 _BlurSpread;
uniform highp vec4 _BlurAxis;
uniform highp vec4 _ProjectionParams;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }

// The view position of a texel from its depth and the projection's reconstruction terms.
vec3 ViewPosition(vec2 uv)
{
    float depth = Linear01Depth(uv) * _ProjectionParams.z;
    vec2 screen = uv * vec2(textureSize(_MainTex, 0));
    return vec3((screen * _ViewReconstruct.xy + _ViewReconstruct.zw) * depth, depth);
}
void main() { o_Color = texture(_MainTex, v_UV); }
#endif
" }
      }
    }
  }
  Fallback Off
}
