// Deferred shading: pass 0 adds one light to the light buffer from the G-buffer (albedo in
// target 0, normals in target 2; the blend factors come from the loop), pass 1 resolves an LDR
// light buffer into the camera's target where the stencil marks geometry.
Shader "Hidden/Internal-DeferredShading" {
  Properties {
    _LightTexture0 ("", 2D) = "white" { }
    _LightTextureB0 ("", 2D) = "white" { }
    _SrcBlend ("", Float) = 1
    _DstBlend ("", Float) = 1
    _StencilNonBackground ("", Float) = 128
  }
  SubShader {
    Pass {
      ZWrite Off Blend [_SrcBlend] [_DstBlend]
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 toLight = -_LightDir.xyz;
    highp float attenuation = 1.0;
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    // Light buffers of LDR cameras hold exp2(-light), multiplied in by destination-colour blending.
    o_Color = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "ORLEN_HDR_ON" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 toLight = -_LightDir.xyz;
    highp float attenuation = 1.0;
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    o_Color = vec4(light, 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SHADOWS_SCREEN" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2D _ShadowMapTexture;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 toLight = -_LightDir.xyz;
    highp float attenuation = 1.0;
    // The collected screen-space shadow of the light.
    attenuation *= texture(_ShadowMapTexture, uv).r;
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    // Light buffers of LDR cameras hold exp2(-light), multiplied in by destination-colour blending.
    o_Color = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SHADOWS_SCREEN" "ORLEN_HDR_ON" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2D _ShadowMapTexture;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 toLight = -_LightDir.xyz;
    highp float attenuation = 1.0;
    // The collected screen-space shadow of the light.
    attenuation *= texture(_ShadowMapTexture, uv).r;
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    o_Color = vec4(light, 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "POINT" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 offset = _LightPos.xyz - WorldPosition(uv);
    highp vec3 toLight = normalize(offset);
    highp float attenuation = Attenuation(dot(offset, offset) * _LightPos.w);
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    // Light buffers of LDR cameras hold exp2(-light), multiplied in by destination-colour blending.
    o_Color = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "POINT" "ORLEN_HDR_ON" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 offset = _LightPos.xyz - WorldPosition(uv);
    highp vec3 toLight = normalize(offset);
    highp float attenuation = Attenuation(dot(offset, offset) * _LightPos.w);
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    o_Color = vec4(light, 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "POINT" "SHADOWS_CUBE" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 offset = _LightPos.xyz - WorldPosition(uv);
    highp vec3 toLight = normalize(offset);
    highp float attenuation = Attenuation(dot(offset, offset) * _LightPos.w);
    // The cube holds the nearest caster's distance (over the range) per direction.
    highp vec3 fromLight = -offset;
    attenuation *= texture(_ShadowMapTexture, fromLight).r + 0.01 < length(fromLight) * _LightPositionRange.w ? _LightShadowData.x : 1.0;
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    // Light buffers of LDR cameras hold exp2(-light), multiplied in by destination-colour blending.
    o_Color = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "POINT" "SHADOWS_CUBE" "ORLEN_HDR_ON" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 offset = _LightPos.xyz - WorldPosition(uv);
    highp vec3 toLight = normalize(offset);
    highp float attenuation = Attenuation(dot(offset, offset) * _LightPos.w);
    // The cube holds the nearest caster's distance (over the range) per direction.
    highp vec3 fromLight = -offset;
    attenuation *= texture(_ShadowMapTexture, fromLight).r + 0.01 < length(fromLight) * _LightPositionRange.w ? _LightShadowData.x : 1.0;
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    o_Color = vec4(light, 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SPOT" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 world = WorldPosition(uv);
    highp vec3 offset = _LightPos.xyz - world;
    highp vec3 toLight = normalize(offset);
    // The cookie's projection looks down the light's -z: points in front of the light have w below 0.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    highp float attenuation = Attenuation(dot(offset, offset) * _LightPos.w) * (cookie.w < 0.0 ? texture(_LightTexture0, cookie.xy / cookie.w).w : 0.0);
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    // Light buffers of LDR cameras hold exp2(-light), multiplied in by destination-colour blending.
    o_Color = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SPOT" "ORLEN_HDR_ON" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 world = WorldPosition(uv);
    highp vec3 offset = _LightPos.xyz - world;
    highp vec3 toLight = normalize(offset);
    // The cookie's projection looks down the light's -z: points in front of the light have w below 0.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    highp float attenuation = Attenuation(dot(offset, offset) * _LightPos.w) * (cookie.w < 0.0 ? texture(_LightTexture0, cookie.xy / cookie.w).w : 0.0);
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    o_Color = vec4(light, 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SPOT" "SHADOWS_DEPTH" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 world = WorldPosition(uv);
    highp vec3 offset = _LightPos.xyz - world;
    highp vec3 toLight = normalize(offset);
    // The cookie's projection looks down the light's -z: points in front of the light have w below 0.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    highp float attenuation = Attenuation(dot(offset, offset) * _LightPos.w) * (cookie.w < 0.0 ? texture(_LightTexture0, cookie.xy / cookie.w).w : 0.0);
    attenuation *= mix(_LightShadowData.x, 1.0, textureProj(_ShadowMapTexture, _World2Shadow * vec4(world, 1.0)));
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    // Light buffers of LDR cameras hold exp2(-light), multiplied in by destination-colour blending.
    o_Color = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SPOT" "SHADOWS_DEPTH" "ORLEN_HDR_ON" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 world = WorldPosition(uv);
    highp vec3 offset = _LightPos.xyz - world;
    highp vec3 toLight = normalize(offset);
    // The cookie's projection looks down the light's -z: points in front of the light have w below 0.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    highp float attenuation = Attenuation(dot(offset, offset) * _LightPos.w) * (cookie.w < 0.0 ? texture(_LightTexture0, cookie.xy / cookie.w).w : 0.0);
    attenuation *= mix(_LightShadowData.x, 1.0, textureProj(_ShadowMapTexture, _World2Shadow * vec4(world, 1.0)));
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    o_Color = vec4(light, 1.0);
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 toLight = -_LightDir.xyz;
    highp float attenuation = 1.0;
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    // Light buffers of LDR cameras hold exp2(-light), multiplied in by destination-colour blending.
    o_Color = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "ORLEN_HDR_ON" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 toLight = -_LightDir.xyz;
    highp float attenuation = 1.0;
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    o_Color = vec4(light, 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SHADOWS_SCREEN" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2D _ShadowMapTexture;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 toLight = -_LightDir.xyz;
    highp float attenuation = 1.0;
    // The collected screen-space shadow of the light.
    attenuation *= texture(_ShadowMapTexture, uv).r;
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    // Light buffers of LDR cameras hold exp2(-light), multiplied in by destination-colour blending.
    o_Color = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SHADOWS_SCREEN" "ORLEN_HDR_ON" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2D _ShadowMapTexture;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 toLight = -_LightDir.xyz;
    highp float attenuation = 1.0;
    // The collected screen-space shadow of the light.
    attenuation *= texture(_ShadowMapTexture, uv).r;
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    o_Color = vec4(light, 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "POINT" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 offset = _LightPos.xyz - WorldPosition(uv);
    highp vec3 toLight = normalize(offset);
    highp float attenuation = Attenuation(dot(offset, offset) * _LightPos.w);
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    // Light buffers of LDR cameras hold exp2(-light), multiplied in by destination-colour blending.
    o_Color = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "POINT" "ORLEN_HDR_ON" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 offset = _LightPos.xyz - WorldPosition(uv);
    highp vec3 toLight = normalize(offset);
    highp float attenuation = Attenuation(dot(offset, offset) * _LightPos.w);
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    o_Color = vec4(light, 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "POINT" "SHADOWS_CUBE" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 offset = _LightPos.xyz - WorldPosition(uv);
    highp vec3 toLight = normalize(offset);
    highp float attenuation = Attenuation(dot(offset, offset) * _LightPos.w);
    // The cube holds the nearest caster's distance (over the range) per direction.
    highp vec3 fromLight = -offset;
    attenuation *= texture(_ShadowMapTexture, fromLight).r + 0.01 < length(fromLight) * _LightPositionRange.w ? _LightShadowData.x : 1.0;
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    // Light buffers of LDR cameras hold exp2(-light), multiplied in by destination-colour blending.
    o_Color = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "POINT" "SHADOWS_CUBE" "ORLEN_HDR_ON" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 offset = _LightPos.xyz - WorldPosition(uv);
    highp vec3 toLight = normalize(offset);
    highp float attenuation = Attenuation(dot(offset, offset) * _LightPos.w);
    // The cube holds the nearest caster's distance (over the range) per direction.
    highp vec3 fromLight = -offset;
    attenuation *= texture(_ShadowMapTexture, fromLight).r + 0.01 < length(fromLight) * _LightPositionRange.w ? _LightShadowData.x : 1.0;
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    o_Color = vec4(light, 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SPOT" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 world = WorldPosition(uv);
    highp vec3 offset = _LightPos.xyz - world;
    highp vec3 toLight = normalize(offset);
    // The cookie's projection looks down the light's -z: points in front of the light have w below 0.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    highp float attenuation = Attenuation(dot(offset, offset) * _LightPos.w) * (cookie.w < 0.0 ? texture(_LightTexture0, cookie.xy / cookie.w).w : 0.0);
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    // Light buffers of LDR cameras hold exp2(-light), multiplied in by destination-colour blending.
    o_Color = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SPOT" "ORLEN_HDR_ON" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 world = WorldPosition(uv);
    highp vec3 offset = _LightPos.xyz - world;
    highp vec3 toLight = normalize(offset);
    // The cookie's projection looks down the light's -z: points in front of the light have w below 0.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    highp float attenuation = Attenuation(dot(offset, offset) * _LightPos.w) * (cookie.w < 0.0 ? texture(_LightTexture0, cookie.xy / cookie.w).w : 0.0);
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    o_Color = vec4(light, 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SPOT" "SHADOWS_DEPTH" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 world = WorldPosition(uv);
    highp vec3 offset = _LightPos.xyz - world;
    highp vec3 toLight = normalize(offset);
    // The cookie's projection looks down the light's -z: points in front of the light have w below 0.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    highp float attenuation = Attenuation(dot(offset, offset) * _LightPos.w) * (cookie.w < 0.0 ? texture(_LightTexture0, cookie.xy / cookie.w).w : 0.0);
    attenuation *= mix(_LightShadowData.x, 1.0, textureProj(_ShadowMapTexture, _World2Shadow * vec4(world, 1.0)));
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    // Light buffers of LDR cameras hold exp2(-light), multiplied in by destination-colour blending.
    o_Color = vec4(exp2(-light), 1.0);
}
#endif
" }
        SubProgram "gles3" { Keywords { "SPOT" "SHADOWS_DEPTH" "ORLEN_HDR_ON" } "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 v_Clip;
out highp vec3 v_World;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Clip = gl_Position;
    // A quad's normals carry the world position of its corners on the near plane.
    v_World = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraGBufferTexture0;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _LightTexture0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
// The scene point under the pixel: the view ray through it scaled to the depth buffer's eye depth.
highp vec3 WorldPosition(highp vec2 uv)
{
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    return _WorldSpaceCameraPos + ray * (eyeDepth / dot(ray, forward));
}
// The engine's light falloff over the squared distance in units of the range.
highp float Attenuation(highp float t)
{
    if (t > 1.0)
        return 0.0;
    highp float a = 1.0 / (1.0 + 25.0 * t);
    return t < 0.64 ? a : a * (1.0 - (t - 0.64) / 0.36);
}
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    highp vec3 world = WorldPosition(uv);
    highp vec3 offset = _LightPos.xyz - world;
    highp vec3 toLight = normalize(offset);
    // The cookie's projection looks down the light's -z: points in front of the light have w below 0.
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    highp float attenuation = Attenuation(dot(offset, offset) * _LightPos.w) * (cookie.w < 0.0 ? texture(_LightTexture0, cookie.xy / cookie.w).w : 0.0);
    attenuation *= mix(_LightShadowData.x, 1.0, textureProj(_ShadowMapTexture, _World2Shadow * vec4(world, 1.0)));
    highp vec3 light = _LightColor.rgb * max(0.0, dot(normal, toLight)) * attenuation;
    light *= albedo;
    o_Color = vec4(light, 1.0);
}
#endif
" }
      }
    }
    Pass {
      ZTest Always Cull Off ZWrite Off Stencil { Ref [_StencilNonBackground] ReadMask [_StencilNonBackground] Comp Equal }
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
uniform highp sampler2D _LightBuffer;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    // Back from the exp2 encoding of the LDR light buffer.
    o_Color = vec4(-log2(max(texture(_LightBuffer, v_UV).rgb, vec3(1.0 / 4096.0))), 1.0);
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
uniform highp sampler2D _LightBuffer;
in highp vec2 v_UV;
out lowp vec4 o_Color;
void main()
{
    // Back from the exp2 encoding of the LDR light buffer.
    o_Color = vec4(-log2(max(texture(_LightBuffer, v_UV).rgb, vec3(1.0 / 4096.0))), 1.0);
}
#endif
" }
      }
    }
  }
  Fallback Off
}
