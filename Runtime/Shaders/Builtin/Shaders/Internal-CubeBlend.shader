// One face and mip level of a cube map mixed from two others: _TexA and _TexB at the face's
// direction and level _Level, by _value (0 all A, 1 all B).
Shader "Hidden/CubeBlend" {
  Properties {
    _TexA ("", Cube) = "" { }
    _TexB ("", Cube) = "" { }
    _value ("", Float) = 0.5
    _Level ("", Float) = 0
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
uniform highp samplerCube _TexA;
uniform highp samplerCube _TexB;
uniform highp vec4 _value;
uniform highp vec4 _Level;
void main()
{
    o_Color = mix(textureLod(_TexA, v_Direction, _Level.x), textureLod(_TexB, v_Direction, _Level.x), _value.x);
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
uniform highp samplerCube _TexA;
uniform highp samplerCube _TexB;
uniform highp vec4 _value;
uniform highp vec4 _Level;
void main()
{
    o_Color = mix(textureLod(_TexA, v_Direction, _Level.x), textureLod(_TexB, v_Direction, _Level.x), _value.x);
}
#endif
" }
      }
    }
  }
  Fallback Off
}
