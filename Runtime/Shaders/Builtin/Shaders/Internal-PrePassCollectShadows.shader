// The built-in collector of a directional light's shadow into the "Screenspace ShadowMap": every
// pixel's world position from the camera's depth texture and its view ray, the cascade that holds
// it, one comparison with the shadow map (or 5 x 5 for soft shadows), the light's strength and the
// fade towards the shadow distance. Red carries the light's visibility.
Shader "Hidden/Internal-PrePassCollectShadows" {
  Properties {
    _ShadowMapTexture ("", 2D) = "white" { }
  }
  SubShader {
    Pass {
      ZWrite Off ZTest Always Cull Off
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
out highp vec3 v_Ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
    v_Ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp mat4 _World2Shadow1;
uniform highp mat4 _World2Shadow2;
uniform highp mat4 _World2Shadow3;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orlen_ShadowSplitSpheres0;
uniform highp vec4 orlen_ShadowSplitSpheres1;
uniform highp vec4 orlen_ShadowSplitSpheres2;
uniform highp vec4 orlen_ShadowSplitSpheres3;
uniform highp vec4 orlen_ShadowSplitSqRadii;
uniform highp vec4 orlen_ShadowFadeCenterAndType;
in highp vec2 v_UV;
in highp vec3 v_Ray;
out lowp vec4 o_Color;
highp float SampleShadow(highp vec3 coord, highp vec3 dx, highp vec3 dy)
{
    return texture(_ShadowMapTexture, coord);
}
void main()
{
    // The camera's depth back to a view-space point (+z forward), then to the world.
    highp float depth = texture(_CameraDepthTexture, v_UV).r;
    highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
    highp vec3 view = v_Ray * linear01;
    highp vec4 world = _CameraToWorld * vec4(view, 1.0);
    // The cascade that holds the point: the first split sphere around it for stable-fit cascades
    // (fade type 1), else the split range of its view depth.
    highp vec4 inSplit;
    if (orlen_ShadowFadeCenterAndType.w > 0.5)
    {
        highp vec3 c0 = world.xyz - orlen_ShadowSplitSpheres0.xyz, c1 = world.xyz - orlen_ShadowSplitSpheres1.xyz;
        highp vec3 c2 = world.xyz - orlen_ShadowSplitSpheres2.xyz, c3 = world.xyz - orlen_ShadowSplitSpheres3.xyz;
        // A little inside each sphere, so that a filter around the point stays in its cascade's
        // tile; a point only near the last sphere's rim keeps that sphere.
        highp vec4 squaredDistances = vec4(dot(c0, c0), dot(c1, c1), dot(c2, c2), dot(c3, c3));
        inSplit = vec4(lessThan(squaredDistances, orlen_ShadowSplitSqRadii * 0.9));
        if (dot(inSplit, vec4(1.0)) == 0.0)
            inSplit = vec4(lessThan(squaredDistances, orlen_ShadowSplitSqRadii));
        inSplit.yzw = clamp(inSplit.yzw - inSplit.xyz, 0.0, 1.0);
        inSplit.zw = clamp(inSplit.zw - inSplit.xx, 0.0, 1.0);
        inSplit.w = clamp(inSplit.w - inSplit.y, 0.0, 1.0);
    }
    else
    {
        inSplit = vec4(greaterThanEqual(vec4(view.z), _LightSplitsNear)) * vec4(lessThan(vec4(view.z), _LightSplitsFar));
    }
    highp vec3 c0 = (_World2Shadow * world).xyz, c1 = (_World2Shadow1 * world).xyz;
    highp vec3 c2 = (_World2Shadow2 * world).xyz, c3 = (_World2Shadow3 * world).xyz;
    highp vec3 coord = c0 * inSplit.x + c1 * inSplit.y + c2 * inSplit.z + c3 * inSplit.w;
    // Each cascade's coordinate changes smoothly across the screen, the chosen one jumps at a
    // cascade's edge: the slope of the receiver comes from the cascade's own.
    highp vec3 dx = dFdx(c0) * inSplit.x + dFdx(c1) * inSplit.y + dFdx(c2) * inSplit.z + dFdx(c3) * inSplit.w;
    highp vec3 dy = dFdy(c0) * inSplit.x + dFdy(c1) * inSplit.y + dFdy(c2) * inSplit.z + dFdy(c3) * inSplit.w;
    highp float shadowed = SampleShadow(coord, dx, dy);
    highp float lit = dot(inSplit, vec4(1.0)) > 0.0 ? shadowed : 1.0;
    // Towards the shadow distance the shadow fades: by view depth, or by the distance from the fade
    // sphere's centre for stable fit.
    highp float fadeDistance = mix(view.z, distance(world.xyz, orlen_ShadowFadeCenterAndType.xyz), orlen_ShadowFadeCenterAndType.w);
    highp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    o_Color = vec4(min(mix(_LightShadowData.x, 1.0, lit) + fade, 1.0), 1.0, 1.0, 1.0);
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
out highp vec3 v_Ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
    v_Ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp mat4 _World2Shadow1;
uniform highp mat4 _World2Shadow2;
uniform highp mat4 _World2Shadow3;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orlen_ShadowSplitSpheres0;
uniform highp vec4 orlen_ShadowSplitSpheres1;
uniform highp vec4 orlen_ShadowSplitSpheres2;
uniform highp vec4 orlen_ShadowSplitSpheres3;
uniform highp vec4 orlen_ShadowSplitSqRadii;
uniform highp vec4 orlen_ShadowFadeCenterAndType;
in highp vec2 v_UV;
in highp vec3 v_Ray;
out lowp vec4 o_Color;
highp float SampleShadow(highp vec3 coord, highp vec3 dx, highp vec3 dy)
{
    return texture(_ShadowMapTexture, coord);
}
void main()
{
    // The camera's depth back to a view-space point (+z forward), then to the world.
    highp float depth = texture(_CameraDepthTexture, v_UV).r;
    highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
    highp vec3 view = v_Ray * linear01;
    highp vec4 world = _CameraToWorld * vec4(view, 1.0);
    // The cascade that holds the point: the first split sphere around it for stable-fit cascades
    // (fade type 1), else the split range of its view depth.
    highp vec4 inSplit;
    if (orlen_ShadowFadeCenterAndType.w > 0.5)
    {
        highp vec3 c0 = world.xyz - orlen_ShadowSplitSpheres0.xyz, c1 = world.xyz - orlen_ShadowSplitSpheres1.xyz;
        highp vec3 c2 = world.xyz - orlen_ShadowSplitSpheres2.xyz, c3 = world.xyz - orlen_ShadowSplitSpheres3.xyz;
        // A little inside each sphere, so that a filter around the point stays in its cascade's
        // tile; a point only near the last sphere's rim keeps that sphere.
        highp vec4 squaredDistances = vec4(dot(c0, c0), dot(c1, c1), dot(c2, c2), dot(c3, c3));
        inSplit = vec4(lessThan(squaredDistances, orlen_ShadowSplitSqRadii * 0.9));
        if (dot(inSplit, vec4(1.0)) == 0.0)
            inSplit = vec4(lessThan(squaredDistances, orlen_ShadowSplitSqRadii));
        inSplit.yzw = clamp(inSplit.yzw - inSplit.xyz, 0.0, 1.0);
        inSplit.zw = clamp(inSplit.zw - inSplit.xx, 0.0, 1.0);
        inSplit.w = clamp(inSplit.w - inSplit.y, 0.0, 1.0);
    }
    else
    {
        inSplit = vec4(greaterThanEqual(vec4(view.z), _LightSplitsNear)) * vec4(lessThan(vec4(view.z), _LightSplitsFar));
    }
    highp vec3 c0 = (_World2Shadow * world).xyz, c1 = (_World2Shadow1 * world).xyz;
    highp vec3 c2 = (_World2Shadow2 * world).xyz, c3 = (_World2Shadow3 * world).xyz;
    highp vec3 coord = c0 * inSplit.x + c1 * inSplit.y + c2 * inSplit.z + c3 * inSplit.w;
    // Each cascade's coordinate changes smoothly across the screen, the chosen one jumps at a
    // cascade's edge: the slope of the receiver comes from the cascade's own.
    highp vec3 dx = dFdx(c0) * inSplit.x + dFdx(c1) * inSplit.y + dFdx(c2) * inSplit.z + dFdx(c3) * inSplit.w;
    highp vec3 dy = dFdy(c0) * inSplit.x + dFdy(c1) * inSplit.y + dFdy(c2) * inSplit.z + dFdy(c3) * inSplit.w;
    highp float shadowed = SampleShadow(coord, dx, dy);
    highp float lit = dot(inSplit, vec4(1.0)) > 0.0 ? shadowed : 1.0;
    // Towards the shadow distance the shadow fades: by view depth, or by the distance from the fade
    // sphere's centre for stable fit.
    highp float fadeDistance = mix(view.z, distance(world.xyz, orlen_ShadowFadeCenterAndType.xyz), orlen_ShadowFadeCenterAndType.w);
    highp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    o_Color = vec4(min(mix(_LightShadowData.x, 1.0, lit) + fade, 1.0), 1.0, 1.0, 1.0);
}
#endif
" }
      }
    }
  }
  SubShader {
    Tags { "ShadowmapFilter" = "PCF_5x5" }
    Pass {
      ZWrite Off ZTest Always Cull Off
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
out highp vec3 v_Ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
    v_Ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp mat4 _World2Shadow1;
uniform highp mat4 _World2Shadow2;
uniform highp mat4 _World2Shadow3;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orlen_ShadowSplitSpheres0;
uniform highp vec4 orlen_ShadowSplitSpheres1;
uniform highp vec4 orlen_ShadowSplitSpheres2;
uniform highp vec4 orlen_ShadowSplitSpheres3;
uniform highp vec4 orlen_ShadowSplitSqRadii;
uniform highp vec4 orlen_ShadowFadeCenterAndType;
in highp vec2 v_UV;
in highp vec3 v_Ray;
out lowp vec4 o_Color;
// 5 x 5 comparisons around the point, one texel apart, each at the depth the receiver's plane has
// there (from the coordinate's screen derivatives), so that a sloped receiver does not shadow itself.
highp float SampleShadow(highp vec3 coord, highp vec3 dx, highp vec3 dy)
{
    highp vec2 texel = 1.0 / vec2(textureSize(_ShadowMapTexture, 0));
    highp float det = dx.x * dy.y - dx.y * dy.x;
    highp vec2 slope = abs(det) > 1e-12 ? vec2(dy.y * dx.z - dx.y * dy.z, dx.x * dy.z - dy.x * dx.z) / det : vec2(0.0);
    highp float sum = 0.0;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
        {
            highp vec2 offset = vec2(float(x), float(y)) * texel;
            sum += texture(_ShadowMapTexture, vec3(coord.xy + offset, coord.z + min(dot(offset, slope), 0.0)));
        }
    return sum / 25.0;
}
void main()
{
    // The camera's depth back to a view-space point (+z forward), then to the world.
    highp float depth = texture(_CameraDepthTexture, v_UV).r;
    highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
    highp vec3 view = v_Ray * linear01;
    highp vec4 world = _CameraToWorld * vec4(view, 1.0);
    // The cascade that holds the point: the first split sphere around it for stable-fit cascades
    // (fade type 1), else the split range of its view depth.
    highp vec4 inSplit;
    if (orlen_ShadowFadeCenterAndType.w > 0.5)
    {
        highp vec3 c0 = world.xyz - orlen_ShadowSplitSpheres0.xyz, c1 = world.xyz - orlen_ShadowSplitSpheres1.xyz;
        highp vec3 c2 = world.xyz - orlen_ShadowSplitSpheres2.xyz, c3 = world.xyz - orlen_ShadowSplitSpheres3.xyz;
        // A little inside each sphere, so that a filter around the point stays in its cascade's
        // tile; a point only near the last sphere's rim keeps that sphere.
        highp vec4 squaredDistances = vec4(dot(c0, c0), dot(c1, c1), dot(c2, c2), dot(c3, c3));
        inSplit = vec4(lessThan(squaredDistances, orlen_ShadowSplitSqRadii * 0.9));
        if (dot(inSplit, vec4(1.0)) == 0.0)
            inSplit = vec4(lessThan(squaredDistances, orlen_ShadowSplitSqRadii));
        inSplit.yzw = clamp(inSplit.yzw - inSplit.xyz, 0.0, 1.0);
        inSplit.zw = clamp(inSplit.zw - inSplit.xx, 0.0, 1.0);
        inSplit.w = clamp(inSplit.w - inSplit.y, 0.0, 1.0);
    }
    else
    {
        inSplit = vec4(greaterThanEqual(vec4(view.z), _LightSplitsNear)) * vec4(lessThan(vec4(view.z), _LightSplitsFar));
    }
    highp vec3 c0 = (_World2Shadow * world).xyz, c1 = (_World2Shadow1 * world).xyz;
    highp vec3 c2 = (_World2Shadow2 * world).xyz, c3 = (_World2Shadow3 * world).xyz;
    highp vec3 coord = c0 * inSplit.x + c1 * inSplit.y + c2 * inSplit.z + c3 * inSplit.w;
    // Each cascade's coordinate changes smoothly across the screen, the chosen one jumps at a
    // cascade's edge: the slope of the receiver comes from the cascade's own.
    highp vec3 dx = dFdx(c0) * inSplit.x + dFdx(c1) * inSplit.y + dFdx(c2) * inSplit.z + dFdx(c3) * inSplit.w;
    highp vec3 dy = dFdy(c0) * inSplit.x + dFdy(c1) * inSplit.y + dFdy(c2) * inSplit.z + dFdy(c3) * inSplit.w;
    highp float shadowed = SampleShadow(coord, dx, dy);
    highp float lit = dot(inSplit, vec4(1.0)) > 0.0 ? shadowed : 1.0;
    // Towards the shadow distance the shadow fades: by view depth, or by the distance from the fade
    // sphere's centre for stable fit.
    highp float fadeDistance = mix(view.z, distance(world.xyz, orlen_ShadowFadeCenterAndType.xyz), orlen_ShadowFadeCenterAndType.w);
    highp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    o_Color = vec4(min(mix(_LightShadowData.x, 1.0, lit) + fade, 1.0), 1.0, 1.0, 1.0);
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
out highp vec3 v_Ray;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
    v_Ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp mat4 _World2Shadow1;
uniform highp mat4 _World2Shadow2;
uniform highp mat4 _World2Shadow3;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orlen_ShadowSplitSpheres0;
uniform highp vec4 orlen_ShadowSplitSpheres1;
uniform highp vec4 orlen_ShadowSplitSpheres2;
uniform highp vec4 orlen_ShadowSplitSpheres3;
uniform highp vec4 orlen_ShadowSplitSqRadii;
uniform highp vec4 orlen_ShadowFadeCenterAndType;
in highp vec2 v_UV;
in highp vec3 v_Ray;
out lowp vec4 o_Color;
// 5 x 5 comparisons around the point, one texel apart, each at the depth the receiver's plane has
// there (from the coordinate's screen derivatives), so that a sloped receiver does not shadow itself.
highp float SampleShadow(highp vec3 coord, highp vec3 dx, highp vec3 dy)
{
    highp vec2 texel = 1.0 / vec2(textureSize(_ShadowMapTexture, 0));
    highp float det = dx.x * dy.y - dx.y * dy.x;
    highp vec2 slope = abs(det) > 1e-12 ? vec2(dy.y * dx.z - dx.y * dy.z, dx.x * dy.z - dy.x * dx.z) / det : vec2(0.0);
    highp float sum = 0.0;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
        {
            highp vec2 offset = vec2(float(x), float(y)) * texel;
            sum += texture(_ShadowMapTexture, vec3(coord.xy + offset, coord.z + min(dot(offset, slope), 0.0)));
        }
    return sum / 25.0;
}
void main()
{
    // The camera's depth back to a view-space point (+z forward), then to the world.
    highp float depth = texture(_CameraDepthTexture, v_UV).r;
    highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
    highp vec3 view = v_Ray * linear01;
    highp vec4 world = _CameraToWorld * vec4(view, 1.0);
    // The cascade that holds the point: the first split sphere around it for stable-fit cascades
    // (fade type 1), else the split range of its view depth.
    highp vec4 inSplit;
    if (orlen_ShadowFadeCenterAndType.w > 0.5)
    {
        highp vec3 c0 = world.xyz - orlen_ShadowSplitSpheres0.xyz, c1 = world.xyz - orlen_ShadowSplitSpheres1.xyz;
        highp vec3 c2 = world.xyz - orlen_ShadowSplitSpheres2.xyz, c3 = world.xyz - orlen_ShadowSplitSpheres3.xyz;
        // A little inside each sphere, so that a filter around the point stays in its cascade's
        // tile; a point only near the last sphere's rim keeps that sphere.
        highp vec4 squaredDistances = vec4(dot(c0, c0), dot(c1, c1), dot(c2, c2), dot(c3, c3));
        inSplit = vec4(lessThan(squaredDistances, orlen_ShadowSplitSqRadii * 0.9));
        if (dot(inSplit, vec4(1.0)) == 0.0)
            inSplit = vec4(lessThan(squaredDistances, orlen_ShadowSplitSqRadii));
        inSplit.yzw = clamp(inSplit.yzw - inSplit.xyz, 0.0, 1.0);
        inSplit.zw = clamp(inSplit.zw - inSplit.xx, 0.0, 1.0);
        inSplit.w = clamp(inSplit.w - inSplit.y, 0.0, 1.0);
    }
    else
    {
        inSplit = vec4(greaterThanEqual(vec4(view.z), _LightSplitsNear)) * vec4(lessThan(vec4(view.z), _LightSplitsFar));
    }
    highp vec3 c0 = (_World2Shadow * world).xyz, c1 = (_World2Shadow1 * world).xyz;
    highp vec3 c2 = (_World2Shadow2 * world).xyz, c3 = (_World2Shadow3 * world).xyz;
    highp vec3 coord = c0 * inSplit.x + c1 * inSplit.y + c2 * inSplit.z + c3 * inSplit.w;
    // Each cascade's coordinate changes smoothly across the screen, the chosen one jumps at a
    // cascade's edge: the slope of the receiver comes from the cascade's own.
    highp vec3 dx = dFdx(c0) * inSplit.x + dFdx(c1) * inSplit.y + dFdx(c2) * inSplit.z + dFdx(c3) * inSplit.w;
    highp vec3 dy = dFdy(c0) * inSplit.x + dFdy(c1) * inSplit.y + dFdy(c2) * inSplit.z + dFdy(c3) * inSplit.w;
    highp float shadowed = SampleShadow(coord, dx, dy);
    highp float lit = dot(inSplit, vec4(1.0)) > 0.0 ? shadowed : 1.0;
    // Towards the shadow distance the shadow fades: by view depth, or by the distance from the fade
    // sphere's centre for stable fit.
    highp float fadeDistance = mix(view.z, distance(world.xyz, orlen_ShadowFadeCenterAndType.xyz), orlen_ShadowFadeCenterAndType.w);
    highp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
    o_Color = vec4(min(mix(_LightShadowData.x, 1.0, lit) + fade, 1.0), 1.0, 1.0, 1.0);
}
#endif
" }
      }
    }
  }
  Fallback Off
}
