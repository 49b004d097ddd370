// Ambient occlusion (exactly five passes): 0, 1 and 2 compute it with 8, 14 and 26 samples from the
// depth-and-normals texture, _RandomNormals tiled by _RandomScale and _OcclusionParams; 3 blurs
// _OcclusionBuffer along _TexelStep; 4 multiplies _OcclusionBuffer into the image.
Shader "Hidden/ImageEffects/Occlusion" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _RandomNormals ("", 2D) = "grey" { }
    _OcclusionBuffer ("", 2D) = "white" { }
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
uniform sampler2D _RandomNormals;
uniform sampler2D _OcclusionBuffer;
uniform highp vec4 _FarPlaneCorner;
uniform highp vec4 _RandomScale;
uniform highp vec4 _OcclusionParams;
uniform highp vec4 _TexelStep;
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }

// Occlusion from the depth-and-normals texture with `count` samples reflected by a random normal.
float Occlusion(int count)
{
    vec4 centre = texture(_CameraDepthNormalsTexture, v_UV);
    float depth = DecodeDepth(centre);
    vec3 random = texture(_RandomNormals, v_UV * _RandomScale.xy).xyz * 2.0 - 1.0;
    float occluded = 0.0;
    for (int i = 0; i < count; ++i)
    {
        float a = float(i) * 2.3999632;
        vec3 direction = reflect(vec3(cos(a), sin(a), 0.5), normalize(random + vec3(0.0, 0.0, 0.001)));
        vec2 uv = v_UV + direction.xy * _OcclusionParams.x / max(depth * _FarPlaneCorner.z, 0.1);
        float difference = depth - DecodeDepth(texture(_CameraDepthNormalsTexture, uv));
        occluded += step(_OcclusionParams.y, difference) * clamp(1.0 - difference * _OcclusionParams.z * 10.0, 0.0, 1.0);
    }
    return clamp(1.0 - occluded / float(count) * _OcclusionParams.w * 0.5, 0.0, 1.0);
}
void main() { o_Color = vec4(Occlusion(8)); }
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
uniform sampler2D _RandomNormals;
uniform sampler2D _OcclusionBuffer;
uniform highp vec4 _FarPlaneCorner;
uniform highp vec4 _RandomScale;
uniform highp vec4 _OcclusionParams;
uniform highp vec4 _TexelStep;
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }

// Occlusion from the depth-and-normals texture with `count` samples reflected by a random normal.
float Occlusion(int count)
{
    vec4 centre = texture(_CameraDepthNormalsTexture, v_UV);
    float depth = DecodeDepth(centre);
    vec3 random = texture(_RandomNormals, v_UV * _RandomScale.xy).xyz * 2.0 - 1.0;
    float occluded = 0.0;
    for (int i = 0; i < count; ++i)
    {
        float a = float(i) * 2.3999632;
        vec3 direction = reflect(vec3(cos(a), sin(a), 0.5), normalize(random + vec3(0.0, 0.0, 0.001)));
        vec2 uv = v_UV + direction.xy * _OcclusionParams.x / max(depth * _FarPlaneCorner.z, 0.1);
        float difference = depth - DecodeDepth(texture(_CameraDepthNormalsTexture, uv));
        occluded += step(_OcclusionParams.y, difference) * clamp(1.0 - difference * _OcclusionParams.z * 10.0, 0.0, 1.0);
    }
    return clamp(1.0 - occluded / float(count) * _OcclusionParams.w * 0.5, 0.0, 1.0);
}
void main() { o_Color = vec4(Occlusion(8)); }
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
uniform sampler2D _RandomNormals;
uniform sampler2D _OcclusionBuffer;
uniform highp vec4 _FarPlaneCorner;
uniform highp vec4 _RandomScale;
uniform highp vec4 _OcclusionParams;
uniform highp vec4 _TexelStep;
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }

// Occlusion from the depth-and-normals texture with `count` samples reflected by a random normal.
float Occlusion(int count)
{
    vec4 centre = texture(_CameraDepthNormalsTexture, v_UV);
    float depth = DecodeDepth(centre);
    vec3 random = texture(_RandomNormals, v_UV * _RandomScale.xy).xyz * 2.0 - 1.0;
    float occluded = 0.0;
    for (int i = 0; i < count; ++i)
    {
        float a = float(i) * 2.3999632;
        vec3 direction = reflect(vec3(cos(a), sin(a), 0.5), normalize(random + vec3(0.0, 0.0, 0.001)));
        vec2 uv = v_UV + direction.xy * _OcclusionParams.x / max(depth * _FarPlaneCorner.z, 0.1);
        float difference = depth - DecodeDepth(texture(_CameraDepthNormalsTexture, uv));
        occluded += step(_OcclusionParams.y, difference) * clamp(1.0 - difference * _OcclusionParams.z * 10.0, 0.0, 1.0);
    }
    return clamp(1.0 - occluded / float(count) * _OcclusionParams.w * 0.5, 0.0, 1.0);
}
void main() { o_Color = vec4(Occlusion(14)); }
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
uniform sampler2D _RandomNormals;
uniform sampler2D _OcclusionBuffer;
uniform highp vec4 _FarPlaneCorner;
uniform highp vec4 _RandomScale;
uniform highp vec4 _OcclusionParams;
uniform highp vec4 _TexelStep;
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }

// Occlusion from the depth-and-normals texture with `count` samples reflected by a random normal.
float Occlusion(int count)
{
    vec4 centre = texture(_CameraDepthNormalsTexture, v_UV);
    float depth = DecodeDepth(centre);
    vec3 random = texture(_RandomNormals, v_UV * _RandomScale.xy).xyz * 2.0 - 1.0;
    float occluded = 0.0;
    for (int i = 0; i < count; ++i)
    {
        float a = float(i) * 2.3999632;
        vec3 direction = reflect(vec3(cos(a), sin(a), 0.5), normalize(random + vec3(0.0, 0.0, 0.001)));
        vec2 uv = v_UV + direction.xy * _OcclusionParams.x / max(depth * _FarPlaneCorner.z, 0.1);
        float difference = depth - DecodeDepth(texture(_CameraDepthNormalsTexture, uv));
        occluded += step(_OcclusionParams.y, difference) * clamp(1.0 - difference * _OcclusionParams.z * 10.0, 0.0, 1.0);
    }
    return clamp(1.0 - occluded / float(count) * _OcclusionParams.w * 0.5, 0.0, 1.0);
}
void main() { o_Color = vec4(Occlusion(14)); }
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
uniform sampler2D _RandomNormals;
uniform sampler2D _OcclusionBuffer;
uniform highp vec4 _FarPlaneCorner;
uniform highp vec4 _RandomScale;
uniform highp vec4 _OcclusionParams;
uniform highp vec4 _TexelStep;
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }

// Occlusion from the depth-and-normals texture with `count` samples reflected by a random normal.
float Occlusion(int count)
{
    vec4 centre = texture(_CameraDepthNormalsTexture, v_UV);
    float depth = DecodeDepth(centre);
    vec3 random = texture(_RandomNormals, v_UV * _RandomScale.xy).xyz * 2.0 - 1.0;
    float occluded = 0.0;
    for (int i = 0; i < count; ++i)
    {
        float a = float(i) * 2.3999632;
        vec3 direction = reflect(vec3(cos(a), sin(a), 0.5), normalize(random + vec3(0.0, 0.0, 0.001)));
        vec2 uv = v_UV + direction.xy * _OcclusionParams.x / max(depth * _FarPlaneCorner.z, 0.1);
        float difference = depth - DecodeDepth(texture(_CameraDepthNormalsTexture, uv));
        occluded += step(_OcclusionParams.y, difference) * clamp(1.0 - difference * _OcclusionParams.z * 10.0, 0.0, 1.0);
    }
    return clamp(1.0 - occluded / float(count) * _OcclusionParams.w * 0.5, 0.0, 1.0);
}
void main() { o_Color = vec4(Occlusion(26)); }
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
uniform sampler2D _RandomNormals;
uniform sampler2D _OcclusionBuffer;
uniform highp vec4 _FarPlaneCorner;
uniform highp vec4 _RandomScale;
uniform highp vec4 _OcclusionParams;
uniform highp vec4 _TexelStep;
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }

// Occlusion from the depth-and-normals texture with `count` samples reflected by a random normal.
float Occlusion(int count)
{
    vec4 centre = texture(_CameraDepthNormalsTexture, v_UV);
    float depth = DecodeDepth(centre);
    vec3 random = texture(_RandomNormals, v_UV * _RandomScale.xy).xyz * 2.0 - 1.0;
    float occluded = 0.0;
    for (int i = 0; i < count; ++i)
    {
        float a = float(i) * 2.3999632;
        vec3 direction = reflect(vec3(cos(a), sin(a), 0.5), normalize(random + vec3(0.0, 0.0, 0.001)));
        vec2 uv = v_UV + direction.xy * _OcclusionParams.x / max(depth * _FarPlaneCorner.z, 0.1);
        float difference = depth - DecodeDepth(texture(_CameraDepthNormalsTexture, uv));
        occluded += step(_OcclusionParams.y, difference) * clamp(1.0 - difference * _OcclusionParams.z * 10.0, 0.0, 1.0);
    }
    return clamp(1.0 - occluded / float(count) * _OcclusionParams.w * 0.5, 0.0, 1.0);
}
void main() { o_Color = vec4(Occlusion(26)); }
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
uniform sampler2D _RandomNormals;
uniform sampler2D _OcclusionBuffer;
uniform highp vec4 _FarPlaneCorner;
uniform highp vec4 _RandomScale;
uniform highp vec4 _OcclusionParams;
uniform highp vec4 _TexelStep;
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }

// Occlusion from the depth-and-normals texture with `count` samples reflected by a random normal.
float Occlusion(int count)
{
    vec4 centre = texture(_CameraDepthNormalsTexture, v_UV);
    float depth = DecodeDepth(centre);
    vec3 random = texture(_RandomNormals, v_UV * _RandomScale.xy).xyz * 2.0 - 1.0;
    float occluded = 0.0;
    for (int i = 0; i < count; ++i)
    {
        float a = float(i) * 2.3999632;
        vec3 direction = reflect(vec3(cos(a), sin(a), 0.5), normalize(random + vec3(0.0, 0.0, 0.001)));
        vec2 uv = v_UV + direction.xy * _OcclusionParams.x / max(depth * _FarPlaneCorner.z, 0.1);
        float difference = depth - DecodeDepth(texture(_CameraDepthNormalsTexture, uv));
        occluded += step(_OcclusionParams.y, difference) * clamp(1.0 - difference * _OcclusionParams.z * 10.0, 0.0, 1.0);
    }
    return clamp(1.0 - occluded / float(count) * _OcclusionParams.w * 0.5, 0.0, 1.0);
}
void main() { vec2 s = _TexelStep.xy; o_Color = (texture(_OcclusionBuffer, v_UV - s) + texture(_OcclusionBuffer, v_UV) * 2.0 + texture(_OcclusionBuffer, v_UV + s)) * 0.25; }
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
uniform sampler2D _RandomNormals;
uniform sampler2D _OcclusionBuffer;
uniform highp vec4 _FarPlaneCorner;
uniform highp vec4 _RandomScale;
uniform highp vec4 _OcclusionParams;
uniform highp vec4 _TexelStep;
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }

// Occlusion from the depth-and-normals texture with `count` samples reflected by a random normal.
float Occlusion(int count)
{
    vec4 centre = texture(_CameraDepthNormalsTexture, v_UV);
    float depth = DecodeDepth(centre);
    vec3 random = texture(_RandomNormals, v_UV * _RandomScale.xy).xyz * 2.0 - 1.0;
    float occluded = 0.0;
    for (int i = 0; i < count; ++i)
    {
        float a = float(i) * 2.3999632;
        vec3 direction = reflect(vec3(cos(a), sin(a), 0.5), normalize(random + vec3(0.0, 0.0, 0.001)));
        vec2 uv = v_UV + direction.xy * _OcclusionParams.x / max(depth * _FarPlaneCorner.z, 0.1);
        float difference = depth - DecodeDepth(texture(_CameraDepthNormalsTexture, uv));
        occluded += step(_OcclusionParams.y, difference) * clamp(1.0 - difference * _OcclusionParams.z * 10.0, 0.0, 1.0);
    }
    return clamp(1.0 - occluded / float(count) * _OcclusionParams.w * 0.5, 0.0, 1.0);
}
void main() { vec2 s = _TexelStep.xy; o_Color = (texture(_OcclusionBuffer, v_UV - s) + texture(_OcclusionBuffer, v_UV) * 2.0 + texture(_OcclusionBuffer, v_UV + s)) * 0.25; }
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
uniform sampler2D _RandomNormals;
uniform sampler2D _OcclusionBuffer;
uniform highp vec4 _FarPlaneCorner;
uniform highp vec4 _RandomScale;
uniform highp vec4 _OcclusionParams;
uniform highp vec4 _TexelStep;
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }

// Occlusion from the depth-and-normals texture with `count` samples reflected by a random normal.
float Occlusion(int count)
{
    vec4 centre = texture(_CameraDepthNormalsTexture, v_UV);
    float depth = DecodeDepth(centre);
    vec3 random = texture(_RandomNormals, v_UV * _RandomScale.xy).xyz * 2.0 - 1.0;
    float occluded = 0.0;
    for (int i = 0; i < count; ++i)
    {
        float a = float(i) * 2.3999632;
        vec3 direction = reflect(vec3(cos(a), sin(a), 0.5), normalize(random + vec3(0.0, 0.0, 0.001)));
        vec2 uv = v_UV + direction.xy * _OcclusionParams.x / max(depth * _FarPlaneCorner.z, 0.1);
        float difference = depth - DecodeDepth(texture(_CameraDepthNormalsTexture, uv));
        occluded += step(_OcclusionParams.y, difference) * clamp(1.0 - difference * _OcclusionParams.z * 10.0, 0.0, 1.0);
    }
    return clamp(1.0 - occluded / float(count) * _OcclusionParams.w * 0.5, 0.0, 1.0);
}
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(c.rgb * texture(_OcclusionBuffer, v_UV).r, c.a); }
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
uniform sampler2D _RandomNormals;
uniform sampler2D _OcclusionBuffer;
uniform highp vec4 _FarPlaneCorner;
uniform highp vec4 _RandomScale;
uniform highp vec4 _OcclusionParams;
uniform highp vec4 _TexelStep;
uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }

// Occlusion from the depth-and-normals texture with `count` samples reflected by a random normal.
float Occlusion(int count)
{
    vec4 centre = texture(_CameraDepthNormalsTexture, v_UV);
    float depth = DecodeDepth(centre);
    vec3 random = texture(_RandomNormals, v_UV * _RandomScale.xy).xyz * 2.0 - 1.0;
    float occluded = 0.0;
    for (int i = 0; i < count; ++i)
    {
        float a = float(i) * 2.3999632;
        vec3 direction = reflect(vec3(cos(a), sin(a), 0.5), normalize(random + vec3(0.0, 0.0, 0.001)));
        vec2 uv = v_UV + direction.xy * _OcclusionParams.x / max(depth * _FarPlaneCorner.z, 0.1);
        float difference = depth - DecodeDepth(texture(_CameraDepthNormalsTexture, uv));
        occluded += step(_OcclusionParams.y, difference) * clamp(1.0 - difference * _OcclusionParams.z * 10.0, 0.0, 1.0);
    }
    return clamp(1.0 - occluded / float(count) * _OcclusionParams.w * 0.5, 0.0, 1.0);
}
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(c.rgb * texture(_OcclusionBuffer, v_UV).r, c.a); }
#endif
" }
      }
    }
  }
  Fallback Off
}
