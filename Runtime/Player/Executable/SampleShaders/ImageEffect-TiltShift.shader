// Tilt shift: passes 0 to 5 blur outside the sharp band with discs of 6, 12 and 24 taps (the even pass
// of a pair for the tilt, the odd one for the iris), at most _TiltBlurSize pixels; 6 blends
// _TiltBlurImage over the image where it is blurred.
Shader "Hidden/ImageEffects/TiltShift" {
  Properties {
    _MainTex ("", 2D) = "white" { }
    _TiltBlurImage ("", 2D) = "black" { }
    _TiltBlurSize ("", Float) = 5
    _FocusBand ("", Float) = 1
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
uniform sampler2D _TiltBlurImage;
uniform highp vec4 _TiltBlurSize;
uniform highp vec4 _FocusBand;
// How blurred a point is: nothing inside the band, growing towards the edges (vertically for the
// tilt, radially for the iris mode).
float BlurAmount(bool iris)
{
    vec2 centred = v_UV * 2.0 - 1.0;
    float distance = iris ? length(centred) : abs(centred.y);
    return clamp((distance - 0.1 * _FocusBand.x) * 2.0, 0.0, 1.0);
}
vec4 DiscBlur(int taps, bool iris)
{
    vec2 radius = BlurAmount(iris) * _TiltBlurSize.x / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 0; i < taps; ++i)
    {
        float a = float(i) * 2.3999632;
        float r = sqrt((float(i) + 0.5) / float(taps));
        sum += texture(_MainTex, v_UV + vec2(cos(a), sin(a)) * r * radius);
    }
    return sum / float(taps + 1);
}
void main() { o_Color = DiscBlur(6, false); }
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
uniform sampler2D _TiltBlurImage;
uniform highp vec4 _TiltBlurSize;
uniform highp vec4 _FocusBand;
// How blurred a point is: nothing inside the band, growing towards the edges (vertically for the
// tilt, radially for the iris mode).
float BlurAmount(bool iris)
{
    vec2 centred = v_UV * 2.0 - 1.0;
    float distance = iris ? length(centred) : abs(centred.y);
    return clamp((distance - 0.1 * _FocusBand.x) * 2.0, 0.0, 1.0);
}
vec4 DiscBlur(int taps, bool iris)
{
    vec2 radius = BlurAmount(iris) * _TiltBlurSize.x / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 0; i < taps; ++i)
    {
        float a = float(i) * 2.3999632;
        float r = sqrt((float(i) + 0.5) / float(taps));
        sum += texture(_MainTex, v_UV + vec2(cos(a), sin(a)) * r * radius);
    }
    return sum / float(taps + 1);
}
void main() { o_Color = DiscBlur(6, false); }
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
uniform sampler2D _TiltBlurImage;
uniform highp vec4 _TiltBlurSize;
uniform highp vec4 _FocusBand;
// How blurred a point is: nothing inside the band, growing towards the edges (vertically for the
// tilt, radially for the iris mode).
float BlurAmount(bool iris)
{
    vec2 centred = v_UV * 2.0 - 1.0;
    float distance = iris ? length(centred) : abs(centred.y);
    return clamp((distance - 0.1 * _FocusBand.x) * 2.0, 0.0, 1.0);
}
vec4 DiscBlur(int taps, bool iris)
{
    vec2 radius = BlurAmount(iris) * _TiltBlurSize.x / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 0; i < taps; ++i)
    {
        float a = float(i) * 2.3999632;
        float r = sqrt((float(i) + 0.5) / float(taps));
        sum += texture(_MainTex, v_UV + vec2(cos(a), sin(a)) * r * radius);
    }
    return sum / float(taps + 1);
}
void main() { o_Color = DiscBlur(6, true); }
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
uniform sampler2D _TiltBlurImage;
uniform highp vec4 _TiltBlurSize;
uniform highp vec4 _FocusBand;
// How blurred a point is: nothing inside the band, growing towards the edges (vertically for the
// tilt, radially for the iris mode).
float BlurAmount(bool iris)
{
    vec2 centred = v_UV * 2.0 - 1.0;
    float distance = iris ? length(centred) : abs(centred.y);
    return clamp((distance - 0.1 * _FocusBand.x) * 2.0, 0.0, 1.0);
}
vec4 DiscBlur(int taps, bool iris)
{
    vec2 radius = BlurAmount(iris) * _TiltBlurSize.x / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 0; i < taps; ++i)
    {
        float a = float(i) * 2.3999632;
        float r = sqrt((float(i) + 0.5) / float(taps));
        sum += texture(_MainTex, v_UV + vec2(cos(a), sin(a)) * r * radius);
    }
    return sum / float(taps + 1);
}
void main() { o_Color = DiscBlur(6, true); }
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
uniform sampler2D _TiltBlurImage;
uniform highp vec4 _TiltBlurSize;
uniform highp vec4 _FocusBand;
// How blurred a point is: nothing inside the band, growing towards the edges (vertically for the
// tilt, radially for the iris mode).
float BlurAmount(bool iris)
{
    vec2 centred = v_UV * 2.0 - 1.0;
    float distance = iris ? length(centred) : abs(centred.y);
    return clamp((distance - 0.1 * _FocusBand.x) * 2.0, 0.0, 1.0);
}
vec4 DiscBlur(int taps, bool iris)
{
    vec2 radius = BlurAmount(iris) * _TiltBlurSize.x / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 0; i < taps; ++i)
    {
        float a = float(i) * 2.3999632;
        float r = sqrt((float(i) + 0.5) / float(taps));
        sum += texture(_MainTex, v_UV + vec2(cos(a), sin(a)) * r * radius);
    }
    return sum / float(taps + 1);
}
void main() { o_Color = DiscBlur(12, false); }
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
uniform sampler2D _TiltBlurImage;
uniform highp vec4 _TiltBlurSize;
uniform highp vec4 _FocusBand;
// How blurred a point is: nothing inside the band, growing towards the edges (vertically for the
// tilt, radially for the iris mode).
float BlurAmount(bool iris)
{
    vec2 centred = v_UV * 2.0 - 1.0;
    float distance = iris ? length(centred) : abs(centred.y);
    return clamp((distance - 0.1 * _FocusBand.x) * 2.0, 0.0, 1.0);
}
vec4 DiscBlur(int taps, bool iris)
{
    vec2 radius = BlurAmount(iris) * _TiltBlurSize.x / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 0; i < taps; ++i)
    {
        float a = float(i) * 2.3999632;
        float r = sqrt((float(i) + 0.5) / float(taps));
        sum += texture(_MainTex, v_UV + vec2(cos(a), sin(a)) * r * radius);
    }
    return sum / float(taps + 1);
}
void main() { o_Color = DiscBlur(12, false); }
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
uniform sampler2D _TiltBlurImage;
uniform highp vec4 _TiltBlurSize;
uniform highp vec4 _FocusBand;
// How blurred a point is: nothing inside the band, growing towards the edges (vertically for the
// tilt, radially for the iris mode).
float BlurAmount(bool iris)
{
    vec2 centred = v_UV * 2.0 - 1.0;
    float distance = iris ? length(centred) : abs(centred.y);
    return clamp((distance - 0.1 * _FocusBand.x) * 2.0, 0.0, 1.0);
}
vec4 DiscBlur(int taps, bool iris)
{
    vec2 radius = BlurAmount(iris) * _TiltBlurSize.x / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 0; i < taps; ++i)
    {
        float a = float(i) * 2.3999632;
        float r = sqrt((float(i) + 0.5) / float(taps));
        sum += texture(_MainTex, v_UV + vec2(cos(a), sin(a)) * r * radius);
    }
    return sum / float(taps + 1);
}
void main() { o_Color = DiscBlur(12, true); }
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
uniform sampler2D _TiltBlurImage;
uniform highp vec4 _TiltBlurSize;
uniform highp vec4 _FocusBand;
// How blurred a point is: nothing inside the band, growing towards the edges (vertically for the
// tilt, radially for the iris mode).
float BlurAmount(bool iris)
{
    vec2 centred = v_UV * 2.0 - 1.0;
    float distance = iris ? length(centred) : abs(centred.y);
    return clamp((distance - 0.1 * _FocusBand.x) * 2.0, 0.0, 1.0);
}
vec4 DiscBlur(int taps, bool iris)
{
    vec2 radius = BlurAmount(iris) * _TiltBlurSize.x / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 0; i < taps; ++i)
    {
        float a = float(i) * 2.3999632;
        float r = sqrt((float(i) + 0.5) / float(taps));
        sum += texture(_MainTex, v_UV + vec2(cos(a), sin(a)) * r * radius);
    }
    return sum / float(taps + 1);
}
void main() { o_Color = DiscBlur(12, true); }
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
uniform sampler2D _TiltBlurImage;
uniform highp vec4 _TiltBlurSize;
uniform highp vec4 _FocusBand;
// How blurred a point is: nothing inside the band, growing towards the edges (vertically for the
// tilt, radially for the iris mode).
float BlurAmount(bool iris)
{
    vec2 centred = v_UV * 2.0 - 1.0;
    float distance = iris ? length(centred) : abs(centred.y);
    return clamp((distance - 0.1 * _FocusBand.x) * 2.0, 0.0, 1.0);
}
vec4 DiscBlur(int taps, bool iris)
{
    vec2 radius = BlurAmount(iris) * _TiltBlurSize.x / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 0; i < taps; ++i)
    {
        float a = float(i) * 2.3999632;
        float r = sqrt((float(i) + 0.5) / float(taps));
        sum += texture(_MainTex, v_UV + vec2(cos(a), sin(a)) * r * radius);
    }
    return sum / float(taps + 1);
}
void main() { o_Color = DiscBlur(24, false); }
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
uniform sampler2D _TiltBlurImage;
uniform highp vec4 _TiltBlurSize;
uniform highp vec4 _FocusBand;
// How blurred a point is: nothing inside the band, growing towards the edges (vertically for the
// tilt, radially for the iris mode).
float BlurAmount(bool iris)
{
    vec2 centred = v_UV * 2.0 - 1.0;
    float distance = iris ? length(centred) : abs(centred.y);
    return clamp((distance - 0.1 * _FocusBand.x) * 2.0, 0.0, 1.0);
}
vec4 DiscBlur(int taps, bool iris)
{
    vec2 radius = BlurAmount(iris) * _TiltBlurSize.x / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 0; i < taps; ++i)
    {
        float a = float(i) * 2.3999632;
        float r = sqrt((float(i) + 0.5) / float(taps));
        sum += texture(_MainTex, v_UV + vec2(cos(a), sin(a)) * r * radius);
    }
    return sum / float(taps + 1);
}
void main() { o_Color = DiscBlur(24, false); }
#endif
" }
      }
    }
    // Pass 5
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
uniform sampler2D _TiltBlurImage;
uniform highp vec4 _TiltBlurSize;
uniform highp vec4 _FocusBand;
// How blurred a point is: nothing inside the band, growing towards the edges (vertically for the
// tilt, radially for the iris mode).
float BlurAmount(bool iris)
{
    vec2 centred = v_UV * 2.0 - 1.0;
    float distance = iris ? length(centred) : abs(centred.y);
    return clamp((distance - 0.1 * _FocusBand.x) * 2.0, 0.0, 1.0);
}
vec4 DiscBlur(int taps, bool iris)
{
    vec2 radius = BlurAmount(iris) * _TiltBlurSize.x / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 0; i < taps; ++i)
    {
        float a = float(i) * 2.3999632;
        float r = sqrt((float(i) + 0.5) / float(taps));
        sum += texture(_MainTex, v_UV + vec2(cos(a), sin(a)) * r * radius);
    }
    return sum / float(taps + 1);
}
void main() { o_Color = DiscBlur(24, true); }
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
uniform sampler2D _TiltBlurImage;
uniform highp vec4 _TiltBlurSize;
uniform highp vec4 _FocusBand;
// How blurred a point is: nothing inside the band, growing towards the edges (vertically for the
// tilt, radially for the iris mode).
float BlurAmount(bool iris)
{
    vec2 centred = v_UV * 2.0 - 1.0;
    float distance = iris ? length(centred) : abs(centred.y);
    return clamp((distance - 0.1 * _FocusBand.x) * 2.0, 0.0, 1.0);
}
vec4 DiscBlur(int taps, bool iris)
{
    vec2 radius = BlurAmount(iris) * _TiltBlurSize.x / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 0; i < taps; ++i)
    {
        float a = float(i) * 2.3999632;
        float r = sqrt((float(i) + 0.5) / float(taps));
        sum += texture(_MainTex, v_UV + vec2(cos(a), sin(a)) * r * radius);
    }
    return sum / float(taps + 1);
}
void main() { o_Color = DiscBlur(24, true); }
#endif
" }
      }
    }
    // Pass 6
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
uniform sampler2D _TiltBlurImage;
uniform highp vec4 _TiltBlurSize;
uniform highp vec4 _FocusBand;
// How blurred a point is: nothing inside the band, growing towards the edges (vertically for the
// tilt, radially for the iris mode).
float BlurAmount(bool iris)
{
    vec2 centred = v_UV * 2.0 - 1.0;
    float distance = iris ? length(centred) : abs(centred.y);
    return clamp((distance - 0.1 * _FocusBand.x) * 2.0, 0.0, 1.0);
}
vec4 DiscBlur(int taps, bool iris)
{
    vec2 radius = BlurAmount(iris) * _TiltBlurSize.x / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 0; i < taps; ++i)
    {
        float a = float(i) * 2.3999632;
        float r = sqrt((float(i) + 0.5) / float(taps));
        sum += texture(_MainTex, v_UV + vec2(cos(a), sin(a)) * r * radius);
    }
    return sum / float(taps + 1);
}
void main() { o_Color = mix(texture(_MainTex, v_UV), texture(_TiltBlurImage, v_UV), BlurAmount(false)); }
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
uniform sampler2D _TiltBlurImage;
uniform highp vec4 _TiltBlurSize;
uniform highp vec4 _FocusBand;
// How blurred a point is: nothing inside the band, growing towards the edges (vertically for the
// tilt, radially for the iris mode).
float BlurAmount(bool iris)
{
    vec2 centred = v_UV * 2.0 - 1.0;
    float distance = iris ? length(centred) : abs(centred.y);
    return clamp((distance - 0.1 * _FocusBand.x) * 2.0, 0.0, 1.0);
}
vec4 DiscBlur(int taps, bool iris)
{
    vec2 radius = BlurAmount(iris) * _TiltBlurSize.x / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 0; i < taps; ++i)
    {
        float a = float(i) * 2.3999632;
        float r = sqrt((float(i) + 0.5) / float(taps));
        sum += texture(_MainTex, v_UV + vec2(cos(a), sin(a)) * r * radius);
    }
    return sum / float(taps + 1);
}
void main() { o_Color = mix(texture(_MainTex, v_UV), texture(_TiltBlurImage, v_UV), BlurAmount(false)); }
#endif
" }
      }
    }
  }
  Fallback Off
}
