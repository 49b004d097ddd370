// One face of a cube map's next mip level blurred from level _Level of _MainTex: a square of
// taps _Radius texels wide around the direction, _Texel (one texel of the new level) apart in the
// face's tangent plane, scaled by _Scale, weighted by a tent.
Shader "Hidden/CubeBlur" {
  Properties {
    _MainTex ("", Cube) = "" { }
    _Level ("", Float) = 0
    _Texel ("", Float) = 0
    _Scale ("", Float) = 1
    _Radius ("", Float) = 3
  }
  SubShader {
    Pass {
      ZTest Always ZWrite Off Cull Off
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec3 v_Direction;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Direction = _glesMultiTexCoord0.xyz;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec3 v_Direction;
out lowp vec4 o_Color;
uniform highp samplerCube _MainTex;
uniform highp vec4 _Level;
uniform highp vec4 _Texel;
uniform highp vec4 _Scale;
uniform highp vec4 _Radius;
void main()
{
    highp vec3 n = normalize(v_Direction);
    highp vec3 up = abs(n.y) < 0.999 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    highp vec3 u = normalize(cross(up, n));
    highp vec3 v = cross(n, u);
    highp float step = _Texel.x * _Scale.x * 2.0;
    highp int reach = int(_Radius.x) / 2;
    highp vec4 sum = vec4(0.0);
    highp float weights = 0.0;
    for (int y = -reach; y <= reach; ++y)
        for (int x = -reach; x <= reach; ++x)
        {
            highp float w = (float(reach + 1) - abs(float(x))) * (float(reach + 1) - abs(float(y)));
            sum += textureLod(_MainTex, n + (u * float(x) + v * float(y)) * step, _Level.x) * w;
            weights += w;
        }
    o_Color = sum / weights;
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
out highp vec3 v_Direction;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Direction = _glesMultiTexCoord0.xyz;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec3 v_Direction;
out lowp vec4 o_Color;
uniform highp samplerCube _MainTex;
uniform highp vec4 _Level;
uniform highp vec4 _Texel;
uniform highp vec4 _Scale;
uniform highp vec4 _Radius;
void main()
{
    highp vec3 n = normalize(v_Direction);
    highp vec3 up = abs(n.y) < 0.999 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    highp vec3 u = normalize(cross(up, n));
    highp vec3 v = cross(n, u);
    highp float step = _Texel.x * _Scale.x * 2.0;
    highp int reach = int(_Radius.x) / 2;
    highp vec4 sum = vec4(0.0);
    highp float weights = 0.0;
    for (int y = -reach; y <= reach; ++y)
        for (int x = -reach; x <= reach; ++x)
        {
            highp float w = (float(reach + 1) - abs(float(x))) * (float(reach + 1) - abs(float(y)));
            sum += textureLod(_MainTex, n + (u * float(x) + v * float(y)) * step, _Level.x) * w;
            weights += w;
        }
    o_Color = sum / weights;
}
#endif
" }
      }
    }
  }
  Fallback Off
}
