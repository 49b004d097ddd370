// A texture over the image, mapped by _OverlayUVTransform, at _BlendIntensity: 0 multiplies, 1 screens,
// 2 adds, 3 overlays, 4 blends by the texture's alpha.
Shader "Hidden/ImageEffects/ScreenOverlay" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _OverlayImage ("", 2D) = "grey" { }
    _OverlayUVTransform ("", Vector) = (1, 0, 0, 1)
    _BlendIntensity ("", Float) = 1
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
uniform sampler2D _OverlayImage;
uniform highp vec4 _OverlayUVTransform;
uniform highp vec4 _BlendIntensity;
vec4 Overlay() { return texture(_OverlayImage, v_UV * _OverlayUVTransform.xw + _OverlayUVTransform.yz); }
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = mix(c, c * Overlay(), _BlendIntensity.x); }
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
uniform sampler2D _OverlayImage;
uniform highp vec4 _OverlayUVTransform;
uniform highp vec4 _BlendIntensity;
vec4 Overlay() { return texture(_OverlayImage, v_UV * _OverlayUVTransform.xw + _OverlayUVTransform.yz); }
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = mix(c, c * Overlay(), _BlendIntensity.x); }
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
uniform sampler2D _OverlayImage;
uniform highp vec4 _OverlayUVTransform;
uniform highp vec4 _BlendIntensity;
vec4 Overlay() { return texture(_OverlayImage, v_UV * _OverlayUVTransform.xw + _OverlayUVTransform.yz); }
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = 1.0 - (1.0 - c) * (1.0 - Overlay() * _BlendIntensity.x); }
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
uniform sampler2D _OverlayImage;
uniform highp vec4 _OverlayUVTransform;
uniform highp vec4 _BlendIntensity;
vec4 Overlay() { return texture(_OverlayImage, v_UV * _OverlayUVTransform.xw + _OverlayUVTransform.yz); }
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = 1.0 - (1.0 - c) * (1.0 - Overlay() * _BlendIntensity.x); }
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
uniform sampler2D _OverlayImage;
uniform highp vec4 _OverlayUVTransform;
uniform highp vec4 _BlendIntensity;
vec4 Overlay() { return texture(_OverlayImage, v_UV * _OverlayUVTransform.xw + _OverlayUVTransform.yz); }
void main() { o_Color = texture(_MainTex, v_UV) + Overlay() * _BlendIntensity.x; }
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
uniform sampler2D _OverlayImage;
uniform highp vec4 _OverlayUVTransform;
uniform highp vec4 _BlendIntensity;
vec4 Overlay() { return texture(_OverlayImage, v_UV * _OverlayUVTransform.xw + _OverlayUVTransform.yz); }
void main() { o_Color = texture(_MainTex, v_UV) + Overlay() * _BlendIntensity.x; }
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
uniform sampler2D _OverlayImage;
uniform highp vec4 _OverlayUVTransform;
uniform highp vec4 _BlendIntensity;
vec4 Overlay() { return texture(_OverlayImage, v_UV * _OverlayUVTransform.xw + _OverlayUVTransform.yz); }
void main()
{
    vec4 c = texture(_MainTex, v_UV);
    vec4 o = Overlay();
    vec4 overlaid = mix(2.0 * c * o, 1.0 - 2.0 * (1.0 - c) * (1.0 - o), step(0.5, c));
    o_Color = mix(c, overlaid, _BlendIntensity.x);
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
uniform sampler2D _OverlayImage;
uniform highp vec4 _OverlayUVTransform;
uniform highp vec4 _BlendIntensity;
vec4 Overlay() { return texture(_OverlayImage, v_UV * _OverlayUVTransform.xw + _OverlayUVTransform.yz); }
void main()
{
    vec4 c = texture(_MainTex, v_UV);
    vec4 o = Overlay();
    vec4 overlaid = mix(2.0 * c * o, 1.0 - 2.0 * (1.0 - c) * (1.0 - o), step(0.5, c));
    o_Color = mix(c, overlaid, _BlendIntensity.x);
}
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
uniform sampler2D _OverlayImage;
uniform highp vec4 _OverlayUVTransform;
uniform highp vec4 _BlendIntensity;
vec4 Overlay() { return texture(_OverlayImage, v_UV * _OverlayUVTransform.xw + _OverlayUVTransform.yz); }
void main() { vec4 c = texture(_MainTex, v_UV); vec4 o = Overlay(); o_Color = mix(c, o, o.a * _BlendIntensity.x); }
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
uniform sampler2D _OverlayImage;
uniform highp vec4 _OverlayUVTransform;
uniform highp vec4 _BlendIntensity;
vec4 Overlay() { return texture(_OverlayImage, v_UV * _OverlayUVTransform.xw + _OverlayUVTransform.yz); }
void main() { vec4 c = texture(_MainTex, v_UV); vec4 o = Overlay(); o_Color = mix(c, o, o.a * _BlendIntensity.x); }
#endif
" }
      }
    }
  }
  Fallback Off
}
