// Deferred reflections: pass 0 draws one probe (or the default reflection) into the reflections
// texture from the G-buffer's specular colour and normals, pass 1 adds the reflections into the
// light buffer (exp2-encoded for LDR cameras).
Shader "Hidden/Internal-DeferredReflections" {
  Properties {
    _SrcBlend ("", Float) = 1
    _DstBlend ("", Float) = 0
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
uniform highp sampler2D _CameraGBufferTexture1;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp samplerCube orlen_SpecCube0;
uniform highp vec4 orlen_SpecCube0_HDR;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    highp vec3 view = normalize(ray * (eyeDepth / dot(ray, forward)));
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 specular = texture(_CameraGBufferTexture1, uv);
    highp vec4 cube = texture(orlen_SpecCube0, reflect(view, normal));
    o_Color = vec4(specular.rgb * cube.rgb * orlen_SpecCube0_HDR.x, 1.0);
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
uniform highp sampler2D _CameraGBufferTexture1;
uniform highp sampler2D _CameraGBufferTexture2;
uniform highp sampler2D _CameraDepthTexture;
uniform highp samplerCube orlen_SpecCube0;
uniform highp vec4 orlen_SpecCube0_HDR;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp float eyeDepth = 1.0 / (_ZBufferParams.z * texture(_CameraDepthTexture, uv).r + _ZBufferParams.w);
    highp vec3 ray = v_World - _WorldSpaceCameraPos;
    highp vec3 forward = normalize(_CameraToWorld[2].xyz);
    highp vec3 view = normalize(ray * (eyeDepth / dot(ray, forward)));
    highp vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    highp vec4 specular = texture(_CameraGBufferTexture1, uv);
    highp vec4 cube = texture(orlen_SpecCube0, reflect(view, normal));
    o_Color = vec4(specular.rgb * cube.rgb * orlen_SpecCube0_HDR.x, 1.0);
}
#endif
" }
      }
    }
    Pass {
      ZWrite Off ZTest Always Cull Off Blend [_SrcBlend] [_DstBlend]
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
uniform highp sampler2D _CameraReflectionsTexture;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 reflections = texture(_CameraReflectionsTexture, uv).rgb;
    o_Color = vec4(exp2(-reflections), 1.0);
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
uniform highp sampler2D _CameraReflectionsTexture;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 reflections = texture(_CameraReflectionsTexture, uv).rgb;
    o_Color = vec4(reflections, 1.0);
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
uniform highp sampler2D _CameraReflectionsTexture;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 reflections = texture(_CameraReflectionsTexture, uv).rgb;
    o_Color = vec4(exp2(-reflections), 1.0);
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
uniform highp sampler2D _CameraReflectionsTexture;
in highp vec4 v_Clip;
in highp vec3 v_World;
out lowp vec4 o_Color;
void main()
{
    highp vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    highp vec3 reflections = texture(_CameraReflectionsTexture, uv).rgb;
    o_Color = vec4(reflections, 1.0);
}
#endif
" }
      }
    }
  }
  Fallback Off
}
