// Antialiasing by edge blending: where the luminance of a texel and its four neighbours spans more
// than _EdgeThreshold the five are averaged; elsewhere the texel stays as it is.
Shader "Hidden/ImageEffects/EdgeBlend" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _EdgeThreshold ("", Float) = 0.125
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
uniform highp vec4 _EdgeThreshold;
float Luma(vec4 c) { return dot(c.rgb, vec3(0.299, 0.587, 0.114)); }
void main()
{
    ivec2 size = textureSize(_MainTex, 0);
    ivec2 at = ivec2(floor(v_UV * vec2(size)));
    vec4 centre = texelFetch(_MainTex, at, 0);
    vec4 sum = centre;
    float low = Luma(centre);
    float high = low;
    const ivec2 steps[4] = ivec2[4](ivec2(1, 0), ivec2(-1, 0), ivec2(0, 1), ivec2(0, -1));
    for (int i = 0; i < 4; ++i)
    {
        vec4 neighbour = texelFetch(_MainTex, clamp(at + steps[i], ivec2(0), size - 1), 0);
        sum += neighbour;
        low = min(low, Luma(neighbour));
        high = max(high, Luma(neighbour));
    }
    o_Color = high - low > _EdgeThreshold.x ? sum * 0.2 : centre;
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
uniform highp vec4 _EdgeThreshold;
float Luma(vec4 c) { return dot(c.rgb, vec3(0.299, 0.587, 0.114)); }
void main()
{
    ivec2 size = textureSize(_MainTex, 0);
    ivec2 at = ivec2(floor(v_UV * vec2(size)));
    vec4 centre = texelFetch(_MainTex, at, 0);
    vec4 sum = centre;
    float low = Luma(centre);
    float high = low;
    const ivec2 steps[4] = ivec2[4](ivec2(1, 0), ivec2(-1, 0), ivec2(0, 1), ivec2(0, -1));
    for (int i = 0; i < 4; ++i)
    {
        vec4 neighbour = texelFetch(_MainTex, clamp(at + steps[i], ivec2(0), size - 1), 0);
        sum += neighbour;
        low = min(low, Luma(neighbour));
        high = max(high, Luma(neighbour));
    }
    o_Color = high - low > _EdgeThreshold.x ? sum * 0.2 : centre;
}
#endif
" }
      }
    }
  }
  Fallback Off
}
