// One face and mip level of a cube map copied from level _Level of _MainTex.
Shader "Hidden/CubeCopy" {
  Properties {
    _MainTex ("", Cube) = "" { }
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
uniform highp samplerCube _MainTex;
uniform highp vec4 _Level;
void main()
{
    o_Color = textureLod(_MainTex, v_Direction, _Level.x);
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
void main()
{
    o_Color = textureLod(_MainTex, v_Direction, _Level.x);
}
#endif
" }
      }
    }
  }
  Fallback Off
}
