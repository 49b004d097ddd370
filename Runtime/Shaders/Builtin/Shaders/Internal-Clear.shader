// Clears a part of the target with a quad: pass n clears what the bits of n ask for (1 colour,
// 2 depth, 4 stencil); the colour comes with the quad's vertices.
Shader "Hidden/Internal-Clear" {
  SubShader {
    // nothing
    Pass {
      ZTest Always Cull Off
      ZWrite Off
      ColorMask 0
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
out lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 v_Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = v_Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 v_Color;
void main()
{
    gl_FragColor = v_Color;
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
out lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 v_Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = v_Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 v_Color;
void main()
{
    gl_FragColor = v_Color;
}
#endif
" }
      }
    }
    // colour
    Pass {
      ZTest Always Cull Off
      ZWrite Off
      ColorMask RGBA
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
out lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 v_Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = v_Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 v_Color;
void main()
{
    gl_FragColor = v_Color;
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
out lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 v_Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = v_Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 v_Color;
void main()
{
    gl_FragColor = v_Color;
}
#endif
" }
      }
    }
    // depth
    Pass {
      ZTest Always Cull Off
      ZWrite On
      ColorMask 0
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
out lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 v_Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = v_Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 v_Color;
void main()
{
    gl_FragColor = v_Color;
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
out lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 v_Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = v_Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 v_Color;
void main()
{
    gl_FragColor = v_Color;
}
#endif
" }
      }
    }
    // colour, depth
    Pass {
      ZTest Always Cull Off
      ZWrite On
      ColorMask RGBA
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
out lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 v_Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = v_Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 v_Color;
void main()
{
    gl_FragColor = v_Color;
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
out lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 v_Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = v_Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 v_Color;
void main()
{
    gl_FragColor = v_Color;
}
#endif
" }
      }
    }
    // stencil
    Pass {
      ZTest Always Cull Off
      ZWrite Off
      ColorMask 0
      Stencil { Ref 0 Comp Always Pass Replace }
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
out lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 v_Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = v_Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 v_Color;
void main()
{
    gl_FragColor = v_Color;
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
out lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 v_Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = v_Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 v_Color;
void main()
{
    gl_FragColor = v_Color;
}
#endif
" }
      }
    }
    // colour, stencil
    Pass {
      ZTest Always Cull Off
      ZWrite Off
      ColorMask RGBA
      Stencil { Ref 0 Comp Always Pass Replace }
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
out lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 v_Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = v_Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 v_Color;
void main()
{
    gl_FragColor = v_Color;
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
out lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 v_Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = v_Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 v_Color;
void main()
{
    gl_FragColor = v_Color;
}
#endif
" }
      }
    }
    // depth, stencil
    Pass {
      ZTest Always Cull Off
      ZWrite On
      ColorMask 0
      Stencil { Ref 0 Comp Always Pass Replace }
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
out lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 v_Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = v_Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 v_Color;
void main()
{
    gl_FragColor = v_Color;
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
out lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 v_Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = v_Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 v_Color;
void main()
{
    gl_FragColor = v_Color;
}
#endif
" }
      }
    }
    // colour, depth, stencil
    Pass {
      ZTest Always Cull Off
      ZWrite On
      ColorMask RGBA
      Stencil { Ref 0 Comp Always Pass Replace }
      Program "vp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
out lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 v_Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = v_Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 v_Color;
void main()
{
    gl_FragColor = v_Color;
}
#endif
" }
      }
      Program "fp" {
        SubProgram "gles3" { "!!GLES3#ifdef VERTEX
#version 300 es
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
out lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision mediump float;
in lowp vec4 v_Color;
out lowp vec4 o_Color;
void main()
{
    o_Color = v_Color;
}
#endif
" }
        SubProgram "gles" { "!!GLES#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_Color;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_Color = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 v_Color;
void main()
{
    gl_FragColor = v_Color;
}
#endif
" }
      }
    }
  }
}
