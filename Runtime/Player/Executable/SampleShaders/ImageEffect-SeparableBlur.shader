// Seven Gaussian taps _BlurStep.xy apart in texture coordinates: one direction of a separable blur.
Shader "Hidden/ImageEffects/SeparableBlur" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _BlurStep ("", Vector) = (0, 0.002, 0, 0)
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
uniform highp vec4 _BlurStep;
// Seven Gaussian taps `offset` apart in texture coordinates.
vec4 GaussianAlong(sampler2D image, vec2 offset)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec4 sum = texture(image, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(image, v_UV + offset * float(i)) + texture(image, v_UV - offset * float(i))) * weights[i];
    return sum;
}
void main() { o_Color = GaussianAlong(_MainTex, _BlurStep.xy); }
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
uniform highp vec4 _BlurStep;
// Seven Gaussian taps `offset` apart in texture coordinates.
vec4 GaussianAlong(sampler2D image, vec2 offset)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec4 sum = texture(image, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(image, v_UV + offset * float(i)) + texture(image, v_UV - offset * float(i))) * weights[i];
    return sum;
}
void main() { o_Color = GaussianAlong(_MainTex, _BlurStep.xy); }
#endif
" }
      }
    }
  }
  Fallback Off
}
