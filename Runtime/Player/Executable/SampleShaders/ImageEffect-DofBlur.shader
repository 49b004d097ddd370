// The older depth of field's blurs: passes 0, 1, 2 and 4 step along _BlurStep.xy, weighting taps by
// their blur (1 and 2 by the foreground in _ForegroundSource); pass 3 writes the defocused image from
// _LowResBlur and _MediumResBlur.
Shader "Hidden/ImageEffects/DofBlur" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _ForegroundSource ("", 2D) = "black" { }
    _LowResBlur ("", 2D) = "black" { }
    _MediumResBlur ("", 2D) = "black" { }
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
uniform sampler2D _ForegroundSource;
uniform sampler2D _LowResBlur;
uniform sampler2D _MediumResBlur;
uniform highp vec4 _BlurStep;
vec4 StepBlur(sampler2D weights)
{
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec2 uv = v_UV + _BlurStep.xy * float(i);
        vec4 tap = texture(_MainTex, uv);
        float weight = 0.2 + texture(weights, uv).a;
        sum += tap * weight;
        total += weight;
    }
    return sum / total;
}
void main() { o_Color = StepBlur(_MainTex); }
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
uniform sampler2D _ForegroundSource;
uniform sampler2D _LowResBlur;
uniform sampler2D _MediumResBlur;
uniform highp vec4 _BlurStep;
vec4 StepBlur(sampler2D weights)
{
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec2 uv = v_UV + _BlurStep.xy * float(i);
        vec4 tap = texture(_MainTex, uv);
        float weight = 0.2 + texture(weights, uv).a;
        sum += tap * weight;
        total += weight;
    }
    return sum / total;
}
void main() { o_Color = StepBlur(_MainTex); }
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
uniform sampler2D _ForegroundSource;
uniform sampler2D _LowResBlur;
uniform sampler2D _MediumResBlur;
uniform highp vec4 _BlurStep;
vec4 StepBlur(sampler2D weights)
{
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec2 uv = v_UV + _BlurStep.xy * float(i);
        vec4 tap = texture(_MainTex, uv);
        float weight = 0.2 + texture(weights, uv).a;
        sum += tap * weight;
        total += weight;
    }
    return sum / total;
}
void main() { o_Color = StepBlur(_ForegroundSource); }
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
uniform sampler2D _ForegroundSource;
uniform sampler2D _LowResBlur;
uniform sampler2D _MediumResBlur;
uniform highp vec4 _BlurStep;
vec4 StepBlur(sampler2D weights)
{
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec2 uv = v_UV + _BlurStep.xy * float(i);
        vec4 tap = texture(_MainTex, uv);
        float weight = 0.2 + texture(weights, uv).a;
        sum += tap * weight;
        total += weight;
    }
    return sum / total;
}
void main() { o_Color = StepBlur(_ForegroundSource); }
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
uniform sampler2D _ForegroundSource;
uniform sampler2D _LowResBlur;
uniform sampler2D _MediumResBlur;
uniform highp vec4 _BlurStep;
vec4 StepBlur(sampler2D weights)
{
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec2 uv = v_UV + _BlurStep.xy * float(i);
        vec4 tap = texture(_MainTex, uv);
        float weight = 0.2 + texture(weights, uv).a;
        sum += tap * weight;
        total += weight;
    }
    return sum / total;
}
void main() { o_Color = StepBlur(_ForegroundSource); }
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
uniform sampler2D _ForegroundSource;
uniform sampler2D _LowResBlur;
uniform sampler2D _MediumResBlur;
uniform highp vec4 _BlurStep;
vec4 StepBlur(sampler2D weights)
{
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec2 uv = v_UV + _BlurStep.xy * float(i);
        vec4 tap = texture(_MainTex, uv);
        float weight = 0.2 + texture(weights, uv).a;
        sum += tap * weight;
        total += weight;
    }
    return sum / total;
}
void main() { o_Color = StepBlur(_ForegroundSource); }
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
uniform sampler2D _ForegroundSource;
uniform sampler2D _LowResBlur;
uniform sampler2D _MediumResBlur;
uniform highp vec4 _BlurStep;
vec4 StepBlur(sampler2D weights)
{
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec2 uv = v_UV + _BlurStep.xy * float(i);
        vec4 tap = texture(_MainTex, uv);
        float weight = 0.2 + texture(weights, uv).a;
        sum += tap * weight;
        total += weight;
    }
    return sum / total;
}
void main() { vec4 low = texture(_LowResBlur, v_UV); vec4 medium = texture(_MediumResBlur, v_UV); o_Color = mix(medium, low, clamp(medium.a * 2.0 - 1.0, 0.0, 1.0)); }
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
uniform sampler2D _ForegroundSource;
uniform sampler2D _LowResBlur;
uniform sampler2D _MediumResBlur;
uniform highp vec4 _BlurStep;
vec4 StepBlur(sampler2D weights)
{
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec2 uv = v_UV + _BlurStep.xy * float(i);
        vec4 tap = texture(_MainTex, uv);
        float weight = 0.2 + texture(weights, uv).a;
        sum += tap * weight;
        total += weight;
    }
    return sum / total;
}
void main() { vec4 low = texture(_LowResBlur, v_UV); vec4 medium = texture(_MediumResBlur, v_UV); o_Color = mix(medium, low, clamp(medium.a * 2.0 - 1.0, 0.0, 1.0)); }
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
uniform sampler2D _ForegroundSource;
uniform sampler2D _LowResBlur;
uniform sampler2D _MediumResBlur;
uniform highp vec4 _BlurStep;
vec4 StepBlur(sampler2D weights)
{
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec2 uv = v_UV + _BlurStep.xy * float(i);
        vec4 tap = texture(_MainTex, uv);
        float weight = 0.2 + texture(weights, uv).a;
        sum += tap * weight;
        total += weight;
    }
    return sum / total;
}
void main() { o_Color = StepBlur(_MainTex); }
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
uniform sampler2D _ForegroundSource;
uniform sampler2D _LowResBlur;
uniform sampler2D _MediumResBlur;
uniform highp vec4 _BlurStep;
vec4 StepBlur(sampler2D weights)
{
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec2 uv = v_UV + _BlurStep.xy * float(i);
        vec4 tap = texture(_MainTex, uv);
        float weight = 0.2 + texture(weights, uv).a;
        sum += tap * weight;
        total += weight;
    }
    return sum / total;
}
void main() { o_Color = StepBlur(_MainTex); }
#endif
" }
      }
    }
  }
  Fallback Off
}
