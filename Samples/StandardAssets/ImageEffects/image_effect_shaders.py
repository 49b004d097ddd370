#!/usr/bin/env python3
"""Writes the image effects' shaders (ImageEffect-*.shader) into the folder it is given.

Each pass of those files holds one OpenGL ES 3 program twice (as the vertex and the fragment
program, both stages in one text); this script keeps the GLSL once, with the shared pieces, and
writes every file. The build runs it into its own tree and embeds the files in the sample data's
writer:

    image_effect_shaders.py <folder>    writes the files (a file that would not change is left alone)
    image_effect_shaders.py --list      prints their names, ";"-separated
"""
import os
import sys

# (file name, text) of every shader, in the order they are made.
SHADERS = []

VERTEX = """#ifdef VERTEX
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
"""

# OpenGL ES 3.0 programs, or 3.1 ones (storage buffers and atomic counters) for compute devices.
MARKERS = {"300 es": "!!GLES3", "310 es": "!!GLES31"}

def program(common, body, vertex=VERTEX, version="300 es"):
    text = (MARKERS[version] + "#version " + version + "\n" + vertex + "#ifdef FRAGMENT\nprecision highp float;\nin highp vec2 v_UV;\nout lowp vec4 o_Color;\n" +
            common + body + "#endif\n")
    return text

def shader(file, name, comment, properties, common, passes, blend=None, vertex=VERTEX, version="300 es"):
    lines = ["// " + c for c in comment.split("\n")]
    lines.append('Shader "%s" {' % name)
    lines.append("  Properties {")
    for p in properties:
        lines.append("    " + p)
    lines.append("  }")
    lines.append("  SubShader {")
    for i, body in enumerate(passes):
        lines.append("    // Pass %d" % i)
        lines.append("    Pass {")
        lines.append("      ZTest Always Cull Off ZWrite Off")
        if blend and i in blend:
            lines.append("      " + blend[i])
        text = program(common, body, vertex[i] if isinstance(vertex, list) else vertex, version)
        for kind in ("vp", "fp"):
            lines.append('      Program "%s" {' % kind)
            lines.append('        SubProgram "gles3" { "' + text + '" }')
            lines.append("      }")
        lines.append("    }")
    lines.append("  }")
    lines.append("  Fallback Off")
    lines.append("}")
    SHADERS.append((file, "\n".join(lines) + "\n"))

GAUSS = """// Seven taps a step of _PassParams.x texels apart along the axis, Gaussian weights.
vec4 SeparableBlur(vec2 axis)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i))) * weights[i];
    return sum;
}
// Five taps of equal weight, for the alternative passes.
vec4 BoxBlur(vec2 axis)
{
    vec2 step = axis * abs(_PassParams.x) / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV);
    for (int i = 1; i < 3; ++i)
        sum += texture(_MainTex, v_UV + step * float(i)) + texture(_MainTex, v_UV - step * float(i));
    return sum * 0.2;
}
// Four bilinear taps a given number of source texels away on the diagonals.
vec4 Reduce(float reach)
{
    vec2 texel = reach / vec2(textureSize(_MainTex, 0));
    return (texture(_MainTex, v_UV + vec2(-texel.x, -texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, -texel.y)) +
            texture(_MainTex, v_UV + vec2(-texel.x, texel.y)) + texture(_MainTex, v_UV + vec2(texel.x, texel.y))) * 0.25;
}
"""

shader("ImageEffect-BlurOptimized.shader", "Hidden/ImageEffects/BlurOptimized",
       "The optimised blur: pass 0 halves the image with four taps half a texel out on the diagonals;\n"
       "passes 1 and 2 are the vertical and horizontal seven-tap Gaussian steps of _PassParams.x texels,\n"
       "3 and 4 the same steps with five equal taps.",
       ['_MainTex ("", 2D) = "white" { }', '_PassParams ("", Vector) = (1, -1, 0, 0)'],
       "uniform sampler2D _MainTex;\nuniform highp vec4 _PassParams;\n" + GAUSS,
       ["void main() { o_Color = Reduce(0.5); }\n",
        "void main() { o_Color = SeparableBlur(vec2(0.0, 1.0)); }\n",
        "void main() { o_Color = SeparableBlur(vec2(1.0, 0.0)); }\n",
        "void main() { o_Color = BoxBlur(vec2(0.0, 1.0)); }\n",
        "void main() { o_Color = BoxBlur(vec2(1.0, 0.0)); }\n"])

shader("ImageEffect-BloomOptimized.shader", "Hidden/ImageEffects/BloomOptimized",
       "The fast bloom: pass 1 reduces the image with four taps a texel out on the diagonals and keeps\n"
       "what lies above the cut _PassParams.z, times the strength _PassParams.w; passes 2 and 3 (4 and 5)\n"
       "blur it as the optimised blur does; pass 0 adds _BloomImage to the image.",
       ['_MainTex ("", 2D) = "white" { }', '_BloomImage ("", 2D) = "black" { }', '_PassParams ("", Vector) = (1, 0, 0.25, 0.75)'],
       "uniform sampler2D _MainTex;\nuniform sampler2D _BloomImage;\nuniform highp vec4 _PassParams;\n" + GAUSS,
       ["void main() { o_Color = texture(_MainTex, v_UV) + texture(_BloomImage, v_UV); }\n",
        "void main() { o_Color = max(Reduce(1.0) - _PassParams.z, 0.0) * _PassParams.w; }\n",
        "void main() { o_Color = SeparableBlur(vec2(0.0, 1.0)); }\n",
        "void main() { o_Color = SeparableBlur(vec2(1.0, 0.0)); }\n",
        "void main() { o_Color = BoxBlur(vec2(0.0, 1.0)); }\n",
        "void main() { o_Color = BoxBlur(vec2(1.0, 0.0)); }\n"])

shader("ImageEffect-LookupVolume.shader", "Hidden/ImageEffects/LookupVolume",
       "Colours through a 3D lookup volume: the colour, scaled by _LutScale and offset by _LutOffset onto\n"
       "the volume's texel centres, addresses _LutVolume. Pass 0 for gamma rendering; pass 1 (linear)\n"
       "looks up the gamma-encoded colour and decodes the result.",
       ['_MainTex ("", 2D) = "white" { }', '_LutVolume ("", 3D) = "" { }', '_LutScale ("", Float) = 0.9375', '_LutOffset ("", Float) = 0.03125'],
       "uniform sampler2D _MainTex;\nuniform highp sampler3D _LutVolume;\nuniform highp vec4 _LutScale;\nuniform highp vec4 _LutOffset;\n"
       "// The eight texels around the colour are blended here: Mesa's llvmpipe was seen to filter this\n"
       "// volume with coarse weights (and its depth axis nearest), far from the trilinear blend.\n"
       "vec3 Lookup(vec3 c)\n{\n"
       "    vec3 size = vec3(textureSize(_LutVolume, 0));\n"
       "    vec3 at = clamp((clamp(c, 0.0, 1.0) * _LutScale.x + _LutOffset.x) * size - 0.5, vec3(0.0), size - 1.0);\n"
       "    ivec3 low = ivec3(floor(at));\n"
       "    ivec3 high = min(low + 1, ivec3(size) - 1);\n"
       "    vec3 f = at - vec3(low);\n"
       "    vec3 c00 = mix(texelFetch(_LutVolume, low, 0).rgb, texelFetch(_LutVolume, ivec3(high.x, low.y, low.z), 0).rgb, f.x);\n"
       "    vec3 c10 = mix(texelFetch(_LutVolume, ivec3(low.x, high.y, low.z), 0).rgb, texelFetch(_LutVolume, ivec3(high.x, high.y, low.z), 0).rgb, f.x);\n"
       "    vec3 c01 = mix(texelFetch(_LutVolume, ivec3(low.x, low.y, high.z), 0).rgb, texelFetch(_LutVolume, ivec3(high.x, low.y, high.z), 0).rgb, f.x);\n"
       "    vec3 c11 = mix(texelFetch(_LutVolume, ivec3(low.x, high.y, high.z), 0).rgb, texelFetch(_LutVolume, high, 0).rgb, f.x);\n"
       "    return mix(mix(c00, c10, f.y), mix(c01, c11, f.y), f.z);\n}\n",
       ["void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(Lookup(c.rgb), c.a); }\n",
        "void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(pow(Lookup(pow(c.rgb, vec3(1.0 / 2.2))), vec3(2.2)), c.a); }\n"])

shader("ImageEffect-EdgeBlend.shader", "Hidden/ImageEffects/EdgeBlend",
       "Antialiasing by edge blending: where the luminance of a texel and its four neighbours spans more\n"
       "than _EdgeThreshold the five are averaged; elsewhere the texel stays as it is.",
       ['_MainTex ("", 2D) = "white" { }', '_EdgeThreshold ("", Float) = 0.125'],
       "uniform sampler2D _MainTex;\nuniform highp vec4 _EdgeThreshold;\n"
       "float Luma(vec4 c) { return dot(c.rgb, vec3(0.299, 0.587, 0.114)); }\n",
       ["""void main()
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
"""])

# ---- The other effects' shaders -------------------------------------------------------------------
DEPTH = """uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The camera's depth at the texture coordinates as 0 (near) to 1 (far).
float Linear01Depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y); }
"""
LUMA = "float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }\n"
GAUSS_UV = """// Seven Gaussian taps `offset` apart in texture coordinates.
vec4 GaussianAlong(sampler2D image, vec2 offset)
{
    const float weights[4] = float[4](0.324, 0.232, 0.0855, 0.0205);
    vec4 sum = texture(image, v_UV) * weights[0];
    for (int i = 1; i < 4; ++i)
        sum += (texture(image, v_UV + offset * float(i)) + texture(image, v_UV - offset * float(i))) * weights[i];
    return sum;
}
"""
REDUCE = """// Four bilinear taps half a texel out on the diagonals: a 2 x 2 box of the source.
vec4 Reduce4(sampler2D image)
{
    vec2 texel = 0.5 / vec2(textureSize(image, 0));
    return (texture(image, v_UV + vec2(-texel.x, -texel.y)) + texture(image, v_UV + vec2(texel.x, -texel.y)) +
            texture(image, v_UV + vec2(-texel.x, texel.y)) + texture(image, v_UV + texel)) * 0.25;
}
"""
COPY = "void main() { o_Color = texture(_MainTex, v_UV); }\n"
ADDITIVE = "Blend One One"

shader("ImageEffect-BloomComposite.shader", "Hidden/ImageEffects/BloomComposite",
       "The blooms' down-sampling, masking and final blends. Passes 0 (screen blend) and 1 (added, for HDR)\n"
       "put the bloom in _MainTex over the image in _BaseImage at _BlendIntensity; 2 and 6 reduce; 3 masks\n"
       "the source by _BaseImage; 7 multiplies the target by the mask in _BaseImage in place; 9 adds the\n"
       "source at _BlendIntensity over the target; 10 screens the source over the target; 4, 5 and 8 copy.",
       ['_MainTex ("", 2D) = "white" { }', '_BaseImage ("", 2D) = "white" { }', '_BlendIntensity ("", Float) = 1'],
       "uniform sampler2D _MainTex;\nuniform sampler2D _BaseImage;\nuniform highp vec4 _BlendIntensity;\n" + REDUCE,
       ["void main() { vec4 base = texture(_BaseImage, v_UV); vec4 glow = clamp(texture(_MainTex, v_UV) * _BlendIntensity.x, 0.0, 1.0); o_Color = 1.0 - (1.0 - base) * (1.0 - glow); }\n",
        "void main() { o_Color = texture(_BaseImage, v_UV) + texture(_MainTex, v_UV) * _BlendIntensity.x; }\n",
        "void main() { o_Color = Reduce4(_MainTex); }\n",
        "void main() { o_Color = texture(_MainTex, v_UV) * texture(_BaseImage, v_UV); }\n",
        COPY, COPY,
        "void main() { o_Color = Reduce4(_MainTex); }\n",
        "void main() { o_Color = texture(_BaseImage, v_UV); }\n",
        COPY,
        "void main() { o_Color = texture(_MainTex, v_UV) * _BlendIntensity.x; }\n",
        "void main() { o_Color = texture(_MainTex, v_UV); }\n"],
       blend={7: "Blend DstColor Zero", 9: ADDITIVE, 10: "Blend One OneMinusSrcColor"})

shader("ImageEffect-BloomBlurAndFlares.shader", "Hidden/ImageEffects/BloomBlurAndFlares",
       "The bloom's blur and streak passes. Pass 4 blurs with seven Gaussian taps _SampleOffsets.xy apart\n"
       "(texture coordinates); 2 cuts the flares' brightness at _CutoffLevel.x, desaturates by\n"
       "_SaturationAmount and tints by _FlareTint; 3 reduces; 1 stretches along _SampleOffsets.xy by\n"
       "_StretchWidth, keeping the brightest tap; 0 copies.",
       ['_MainTex ("", 2D) = "white" { }', '_SampleOffsets ("", Vector) = (0, 0, 0, 0)', '_CutoffLevel ("", Vector) = (0.5, 1, 0, 0)',
        '_FlareTint ("", Vector) = (1, 1, 1, 1)', '_SaturationAmount ("", Float) = 1', '_StretchWidth ("", Float) = 1'],
       "uniform sampler2D _MainTex;\nuniform highp vec4 _SampleOffsets;\nuniform highp vec4 _CutoffLevel;\nuniform highp vec4 _FlareTint;\n"
       "uniform highp vec4 _SaturationAmount;\nuniform highp vec4 _StretchWidth;\n" + LUMA + GAUSS_UV + REDUCE,
       [COPY,
        """void main()
{
    vec4 brightest = texture(_MainTex, v_UV);
    for (int i = 1; i <= 6; ++i)
    {
        vec2 offset = _SampleOffsets.xy * _StretchWidth.x * float(i) / 6.0;
        brightest = max(brightest, max(texture(_MainTex, v_UV + offset), texture(_MainTex, v_UV - offset)) * (1.0 - float(i) / 7.0));
    }
    o_Color = brightest;
}
""",
        """void main()
{
    vec4 c = max(texture(_MainTex, v_UV) - _CutoffLevel.x, 0.0) * _CutoffLevel.y;
    o_Color = vec4(mix(vec3(Luma(c.rgb)), c.rgb, _SaturationAmount.x), c.a) * _FlareTint;
}
""",
        "void main() { o_Color = Reduce4(_MainTex); }\n",
        "void main() { o_Color = GaussianAlong(_MainTex, _SampleOffsets.xy); }\n"])

shader("ImageEffect-BrightPass.shader", "Hidden/ImageEffects/BrightPass",
       "What lies above the cut: pass 0 with the one cut _CutoffLevel.x for every channel, pass 1 with a\n"
       "cut per channel in _CutoffLevel.",
       ['_MainTex ("", 2D) = "white" { }', '_CutoffLevel ("", Vector) = (0.5, 0.5, 0.5, 0.5)'],
       "uniform sampler2D _MainTex;\nuniform highp vec4 _CutoffLevel;\n",
       ["void main() { o_Color = max(texture(_MainTex, v_UV) - _CutoffLevel.x, 0.0); }\n",
        "void main() { o_Color = max(texture(_MainTex, v_UV) - _CutoffLevel, 0.0); }\n"])

shader("ImageEffect-LensGhosts.shader", "Hidden/ImageEffects/LensGhosts",
       "Ghost flares added over the target: the image mirrored through the centre at four scales, tinted\n"
       "by _GhostTintA to _GhostTintD.",
       ['_MainTex ("", 2D) = "black" { }', '_GhostTintA ("", Vector) = (1, 1, 1, 1)', '_GhostTintB ("", Vector) = (1, 1, 1, 1)',
        '_GhostTintC ("", Vector) = (1, 1, 1, 1)', '_GhostTintD ("", Vector) = (1, 1, 1, 1)'],
       "uniform sampler2D _MainTex;\nuniform highp vec4 _GhostTintA;\nuniform highp vec4 _GhostTintB;\nuniform highp vec4 _GhostTintC;\nuniform highp vec4 _GhostTintD;\n"
       "vec4 Ghost(float scale) { return texture(_MainTex, (0.5 - v_UV) * scale + 0.5); }\n",
       ["void main() { o_Color = Ghost(0.5) * _GhostTintA + Ghost(0.8) * _GhostTintB + Ghost(1.2) * _GhostTintC + Ghost(1.8) * _GhostTintD; }\n"],
       blend={0: ADDITIVE})

shader("ImageEffect-BrightMix.shader", "Hidden/ImageEffects/BrightMix",
       "The older bloom's bright pass: what lies above _BrightCutoff.x, scaled by _BrightCutoff.y, blended\n"
       "towards its grey by _BrightMix.",
       ['_MainTex ("", 2D) = "white" { }', '_BrightCutoff ("", Vector) = (0.5, 2, 0, 0)', '_BrightMix ("", Float) = 0.5'],
       "uniform sampler2D _MainTex;\nuniform highp vec4 _BrightCutoff;\nuniform highp vec4 _BrightMix;\n" + LUMA,
       ["void main() { vec4 c = max(texture(_MainTex, v_UV) - _BrightCutoff.x, 0.0) * min(_BrightCutoff.y, 65504.0); o_Color = vec4(mix(c.rgb, vec3(Luma(c.rgb)), _BrightMix.x), c.a); }\n"])

shader("ImageEffect-SeparableBlur.shader", "Hidden/ImageEffects/SeparableBlur",
       "Seven Gaussian taps _BlurStep.xy apart in texture coordinates: one direction of a separable blur.",
       ['_MainTex ("", 2D) = "white" { }', '_BlurStep ("", Vector) = (0, 0.002, 0, 0)'],
       "uniform sampler2D _MainTex;\nuniform highp vec4 _BlurStep;\n" + GAUSS_UV,
       ["void main() { o_Color = GaussianAlong(_MainTex, _BlurStep.xy); }\n"])

shader("ImageEffect-Streak.shader", "Hidden/ImageEffects/Streak",
       "The older bloom's streaks: pass 2 cuts at _StreakCutoff.x, scales by _StreakCutoff.y and tints by\n"
       "_StreakTint; pass 3 reduces; pass 1 stretches along _BlurStep.x by _StreakWidth, keeping the\n"
       "brightest tap; pass 0 copies.",
       ['_MainTex ("", 2D) = "white" { }', '_StreakCutoff ("", Vector) = (0.5, 2, 0, 0)', '_StreakTint ("", Vector) = (1, 1, 1, 1)',
        '_BlurStep ("", Vector) = (0.002, 0, 0, 0)', '_StreakWidth ("", Float) = 1'],
       "uniform sampler2D _MainTex;\nuniform highp vec4 _StreakCutoff;\nuniform highp vec4 _StreakTint;\nuniform highp vec4 _BlurStep;\nuniform highp vec4 _StreakWidth;\n" + REDUCE,
       [COPY,
        """void main()
{
    vec4 brightest = texture(_MainTex, v_UV);
    for (int i = 1; i <= 6; ++i)
    {
        vec2 offset = vec2(_BlurStep.x * _StreakWidth.x * float(i) / 6.0, 0.0);
        brightest = max(brightest, max(texture(_MainTex, v_UV + offset), texture(_MainTex, v_UV - offset)) * (1.0 - float(i) / 7.0));
    }
    o_Color = brightest;
}
""",
        "void main() { o_Color = max(texture(_MainTex, v_UV) - _StreakCutoff.x, 0.0) * min(_StreakCutoff.y, 65504.0) * _StreakTint; }\n",
        "void main() { o_Color = Reduce4(_MainTex); }\n"])

shader("ImageEffect-Vignette.shader", "Hidden/ImageEffects/Vignette",
       "The image darkened towards its corners by _VignetteAmount.",
       ['_MainTex ("", 2D) = "white" { }', '_VignetteAmount ("", Float) = 1'],
       "uniform sampler2D _MainTex;\nuniform highp vec4 _VignetteAmount;\n",
       ["void main() { vec2 d = v_UV - 0.5; o_Color = texture(_MainTex, v_UV) * clamp(1.0 - dot(d, d) * 2.0 * _VignetteAmount.x, 0.0, 1.0); }\n"])

shader("ImageEffect-AddBlend.shader", "Hidden/ImageEffects/AddBlend",
       "The source added over the target at _BlendIntensity.",
       ['_MainTex ("", 2D) = "black" { }', '_BlendIntensity ("", Float) = 1'],
       "uniform sampler2D _MainTex;\nuniform highp vec4 _BlendIntensity;\n",
       ["void main() { o_Color = texture(_MainTex, v_UV) * _BlendIntensity.x; }\n"],
       blend={0: ADDITIVE})

# The cone blur's four taps come as texture coordinates 0 to 3 from the multi-tap blit.
CONE_VERTEX = """#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
in highp vec4 _glesMultiTexCoord2;
in highp vec4 _glesMultiTexCoord3;
out highp vec2 v_UV;
out highp vec2 v_Taps[4];
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
    v_Taps[0] = _glesMultiTexCoord0.xy;
    v_Taps[1] = _glesMultiTexCoord1.xy;
    v_Taps[2] = _glesMultiTexCoord2.xy;
    v_Taps[3] = _glesMultiTexCoord3.xy;
}
#endif
"""
shader("ImageEffect-ConeTap.shader", "Hidden/ImageEffects/ConeTap",
       "The cone blur: the average of the four taps the multi-tap blit hands over as texture coordinates.",
       ['_MainTex ("", 2D) = "white" { }'],
       "uniform sampler2D _MainTex;\nin highp vec2 v_Taps[4];\n",
       ["void main() { o_Color = (texture(_MainTex, v_Taps[0]) + texture(_MainTex, v_Taps[1]) + texture(_MainTex, v_Taps[2]) + texture(_MainTex, v_Taps[3])) * 0.25; }\n"],
       vertex=CONE_VERTEX)

shader("ImageEffect-CurvesSimple.shader", "Hidden/ImageEffects/CurvesSimple",
       "Colour curves: each channel through its row of _CurveRgbTex (red, green, blue in rows 0 to 2 of 4),\n"
       "then saturation by _SaturationAmount.",
       ['_MainTex ("", 2D) = "white" { }', '_CurveRgbTex ("", 2D) = "white" { }', '_SaturationAmount ("", Float) = 1'],
       "uniform sampler2D _MainTex;\nuniform sampler2D _CurveRgbTex;\nuniform highp vec4 _SaturationAmount;\n" + LUMA +
       "vec3 Curves(sampler2D ramp, vec3 c)\n{\n    return vec3(texture(ramp, vec2(c.r, 0.125)).r, texture(ramp, vec2(c.g, 0.375)).r, texture(ramp, vec2(c.b, 0.625)).r);\n}\n",
       ["void main() { vec4 c = texture(_MainTex, v_UV); vec3 curved = Curves(_CurveRgbTex, clamp(c.rgb, 0.0, 1.0)); o_Color = vec4(mix(vec3(Luma(curved)), curved, _SaturationAmount.x), c.a); }\n"])

shader("ImageEffect-CurvesDepth.shader", "Hidden/ImageEffects/CurvesDepth",
       "Colour curves blended by depth: the near curves of _CurveRgbTex and the far ones of\n"
       "_CurveRgbDepthTex, mixed by _CurveDepthTex at the camera's depth; then saturation.",
       ['_MainTex ("", 2D) = "white" { }', '_CurveRgbTex ("", 2D) = "white" { }', '_CurveDepthTex ("", 2D) = "white" { }',
        '_CurveRgbDepthTex ("", 2D) = "white" { }', '_SaturationAmount ("", Float) = 1'],
       "uniform sampler2D _MainTex;\nuniform sampler2D _CurveRgbTex;\nuniform sampler2D _CurveDepthTex;\nuniform sampler2D _CurveRgbDepthTex;\nuniform highp vec4 _SaturationAmount;\n" + DEPTH + LUMA +
       "vec3 Curves(sampler2D ramp, vec3 c)\n{\n    return vec3(texture(ramp, vec2(c.r, 0.125)).r, texture(ramp, vec2(c.g, 0.375)).r, texture(ramp, vec2(c.b, 0.625)).r);\n}\n",
       ["""void main()
{
    vec4 c = texture(_MainTex, v_UV);
    vec3 clamped = clamp(c.rgb, 0.0, 1.0);
    float far = texture(_CurveDepthTex, vec2(clamp(Linear01Depth(v_UV), 0.0, 1.0), 0.5)).r;
    vec3 curved = mix(Curves(_CurveRgbTex, clamped), Curves(_CurveRgbDepthTex, clamped), far);
    o_Color = vec4(mix(vec3(Luma(curved)), curved, _SaturationAmount.x), c.a);
}
"""])

shader("ImageEffect-SelectiveColor.shader", "Hidden/ImageEffects/SelectiveColor",
       "One colour replaced: pixels near _SelectFromColor move towards _SelectToColor.",
       ['_MainTex ("", 2D) = "white" { }', '_SelectFromColor ("", Color) = (1, 1, 1, 1)', '_SelectToColor ("", Color) = (1, 1, 1, 1)'],
       "uniform sampler2D _MainTex;\nuniform highp vec4 _SelectFromColor;\nuniform highp vec4 _SelectToColor;\n",
       ["void main() { vec4 c = texture(_MainTex, v_UV); float near = clamp(1.0 - distance(c.rgb, _SelectFromColor.rgb) * 4.0, 0.0, 1.0); o_Color = vec4(mix(c.rgb, _SelectToColor.rgb, near), c.a); }\n"])

shader("ImageEffect-RampMap.shader", "Hidden/ImageEffects/RampMap",
       "The image's grey through _RampTexture.",
       ['_MainTex ("", 2D) = "white" { }', '_RampTexture ("", 2D) = "white" { }'],
       "uniform sampler2D _MainTex;\nuniform sampler2D _RampTexture;\n" + LUMA,
       ["void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(texture(_RampTexture, vec2(Luma(c.rgb), 0.5)).rgb, c.a); }\n"])

shader("ImageEffect-UnsharpMask.shader", "Hidden/ImageEffects/UnsharpMask",
       "Sharpening against the blurred copy in _BlurredImage: the difference, where it exceeds\n"
       "_BrightCutoff, added back at _EffectIntensity.",
       ['_MainTex ("", 2D) = "white" { }', '_BlurredImage ("", 2D) = "white" { }', '_EffectIntensity ("", Float) = 0.5', '_BrightCutoff ("", Float) = 0'],
       "uniform sampler2D _MainTex;\nuniform sampler2D _BlurredImage;\nuniform highp vec4 _EffectIntensity;\nuniform highp vec4 _BrightCutoff;\n",
       ["void main() { vec4 c = texture(_MainTex, v_UV); vec4 d = c - texture(_BlurredImage, v_UV); vec4 kept = sign(d) * max(abs(d) - _BrightCutoff.x, 0.0); o_Color = c + kept * _EffectIntensity.x; }\n"])

shader("ImageEffect-CreaseDepth.shader", "Hidden/ImageEffects/CreaseDepth",
       "The camera's depth (0 near, 1 far) in every channel, for crease shading.",
       ['_MainTex ("", 2D) = "white" { }'],
       "uniform sampler2D _MainTex;\n" + DEPTH,
       ["void main() { o_Color = vec4(Linear01Depth(v_UV)); }\n"])

shader("ImageEffect-CreaseApply.shader", "Hidden/ImageEffects/CreaseApply",
       "Creases darkened: where the depth in _DepthImage lies behind its blurred copy in\n"
       "_BlurredDepthImage the image darkens by the difference times _EffectIntensity.",
       ['_MainTex ("", 2D) = "white" { }', '_DepthImage ("", 2D) = "white" { }', '_BlurredDepthImage ("", 2D) = "white" { }', '_EffectIntensity ("", Float) = 0.5'],
       "uniform sampler2D _MainTex;\nuniform sampler2D _DepthImage;\nuniform sampler2D _BlurredDepthImage;\nuniform highp vec4 _EffectIntensity;\n",
       ["void main() { float crease = max(texture(_DepthImage, v_UV).r - texture(_BlurredDepthImage, v_UV).r, 0.0); vec4 c = texture(_MainTex, v_UV); o_Color = vec4(c.rgb * clamp(1.0 - crease * _EffectIntensity.x * 100.0, 0.0, 1.0), c.a); }\n"])

shader("ImageEffect-Luminance.shader", "Hidden/ImageEffects/Luminance",
       "The image's grey as the lowest (red) and highest (green) luminance of each texel.",
       ['_MainTex ("", 2D) = "white" { }'],
       "uniform sampler2D _MainTex;\n" + LUMA,
       ["void main() { float l = Luma(texture(_MainTex, v_UV).rgb); o_Color = vec4(l, l, 0.0, 1.0); }\n"])

shader("ImageEffect-LuminanceReduce.shader", "Hidden/ImageEffects/LuminanceReduce",
       "Halves the luminance range image: the lowest red and highest green of four taps.",
       ['_MainTex ("", 2D) = "white" { }'],
       "uniform sampler2D _MainTex;\n",
       ["""void main()
{
    vec2 texel = 0.5 / vec2(textureSize(_MainTex, 0));
    vec4 a = texture(_MainTex, v_UV + vec2(-texel.x, -texel.y));
    vec4 b = texture(_MainTex, v_UV + vec2(texel.x, -texel.y));
    vec4 c = texture(_MainTex, v_UV + vec2(-texel.x, texel.y));
    vec4 d = texture(_MainTex, v_UV + texel);
    o_Color = vec4(min(min(a.r, b.r), min(c.r, d.r)), max(max(a.g, b.g), max(c.g, d.g)), 0.0, 1.0);
}
"""])

shader("ImageEffect-LuminanceAdapt.shader", "Hidden/ImageEffects/LuminanceAdapt",
       "The adapted range: the previous value in _MainTex moves by _AdaptParams.x towards the current one\n"
       "in _CurrentLuminance; the low end stays at most _AdaptParams.y, the high end at least _AdaptParams.z.",
       ['_MainTex ("", 2D) = "black" { }', '_CurrentLuminance ("", 2D) = "black" { }', '_AdaptParams ("", Vector) = (0.1, 0.2, 0.6, 0)'],
       "uniform sampler2D _MainTex;\nuniform sampler2D _CurrentLuminance;\nuniform highp vec4 _AdaptParams;\n",
       ["void main() { vec2 adapted = mix(texture(_MainTex, vec2(0.5)).rg, texture(_CurrentLuminance, vec2(0.5)).rg, _AdaptParams.x); o_Color = vec4(min(adapted.r, _AdaptParams.y), max(adapted.g, _AdaptParams.z), 0.0, 1.0); }\n"])

shader("ImageEffect-ContrastStretchApply.shader", "Hidden/ImageEffects/ContrastStretchApply",
       "The image stretched from the adapted luminance range in _AdaptedLuminance (red low, green high)\n"
       "to the whole range.",
       ['_MainTex ("", 2D) = "white" { }', '_AdaptedLuminance ("", 2D) = "black" { }'],
       "uniform sampler2D _MainTex;\nuniform sampler2D _AdaptedLuminance;\n",
       ["void main() { vec2 range = texture(_AdaptedLuminance, vec2(0.5)).rg; vec4 c = texture(_MainTex, v_UV); o_Color = vec4((c.rgb - range.x) / max(range.y - range.x, 0.001), c.a); }\n"])

# ---- Motion blur ----------------------------------------------------------------------------------
MOTION = """uniform sampler2D _MainTex;
uniform highp sampler2D _VelocityBuffer;
uniform highp sampler2D _TileMaxBuffer;
uniform highp sampler2D _NeighbourMaxBuffer;
uniform sampler2D _NoisePattern;
uniform highp mat4 _InvViewProjection;
uniform highp mat4 _PrevViewProjection;
uniform highp mat4 _ToPrevViewProjection;
uniform highp vec4 _MaxVelocityPixels;
uniform highp vec4 _MaxRadiusPixels;
uniform highp vec4 _MinVelocityPixels;
uniform highp vec4 _VelocityScaleFactor;
uniform highp vec4 _JitterAmount;
uniform highp vec4 _VelocityDisplayScale;
uniform highp vec4 _SoftDepthDistance;
uniform highp vec4 _CameraBlurVector;
""" + DEPTH + """
// Velocities are stored in pixels of the velocity buffer, halved and offset by 0.5 in red and green.
vec2 Velocity(sampler2D buffer, vec2 uv) { return (texture(buffer, uv).rg - 0.5) * 2.0 * _MaxVelocityPixels.x; }
vec4 EncodeVelocity(vec2 pixels) { return vec4(clamp(pixels / (2.0 * _MaxVelocityPixels.x) + 0.5, 0.0, 1.0), 0.0, 1.0); }
// Samples of the source along a pixel velocity, jittered by the noise pattern.
vec4 BlurAlong(vec2 velocityPixels, int samples)
{
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    float jitter = (texture(_NoisePattern, v_UV * 11.0).r - 0.5) * _JitterAmount.x;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < samples; ++i)
    {
        float t = (float(i) + 0.5) / float(samples) - 0.5 + jitter;
        sum += texture(_MainTex, v_UV + velocityPixels * texel * t);
    }
    return sum / float(samples);
}
"""
MAX_OF = """vec2 LongerOf(vec2 a, vec2 b) { return dot(a, a) >= dot(b, b) ? a : b; }
"""
MOTION_PASSES = ["""void main()
{
    float depth = texture(_CameraDepthTexture, v_UV).r;
    vec4 clip = vec4(v_UV * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    vec4 previous = _ToPrevViewProjection * clip;
    previous /= previous.w;
    vec2 pixels = (clip.xy - previous.xy) * 0.5 * vec2(textureSize(_MainTex, 0)) * _VelocityScaleFactor.x;
    float length2 = dot(pixels, pixels);
    if (length2 < _MinVelocityPixels.x * _MinVelocityPixels.x)
        pixels = vec2(0.0);
    o_Color = EncodeVelocity(pixels);
}
""",
        "void main() { vec2 v = (texture(_MainTex, v_UV).rg - 0.5) * _VelocityDisplayScale.x; o_Color = vec4(abs(v) * 2.0, 0.0, 1.0); }\n",
        """void main()
{
    vec2 source = vec2(textureSize(_MainTex, 0));
    vec2 tiles = vec2(textureSize(_MainTex, 0)) / _MaxVelocityPixels.x;
    vec2 origin = floor(v_UV * tiles) / tiles;
    vec2 longest = vec2(0.0);
    int steps = int(_MaxVelocityPixels.x);
    for (int y = 0; y < steps; ++y)
        for (int x = 0; x < steps; ++x)
            longest = LongerOf(longest, (texture(_MainTex, origin + (vec2(x, y) + 0.5) / source).rg - 0.5) * 2.0);
    o_Color = vec4(longest * 0.5 + 0.5, 0.0, 1.0);
}
""",
        """void main()
{
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    vec2 longest = vec2(0.0);
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            longest = LongerOf(longest, (texture(_MainTex, v_UV + vec2(x, y) * texel).rg - 0.5) * 2.0);
    o_Color = vec4(longest * 0.5 + 0.5, 0.0, 1.0);
}
""",
        """void main()
{
    vec2 neighbourhood = Velocity(_NeighbourMaxBuffer, v_UV);
    if (dot(neighbourhood, neighbourhood) < _MinVelocityPixels.x * _MinVelocityPixels.x)
    {
        o_Color = texture(_MainTex, v_UV);
        return;
    }
    o_Color = BlurAlong(neighbourhood, 12);
}
""",
        "void main() { o_Color = BlurAlong(Velocity(_VelocityBuffer, v_UV), 8); }\n",
        "void main() { o_Color = BlurAlong(_CameraBlurVector.xy * 0.05 + _CameraBlurVector.zw * (v_UV - 0.5) * 0.05, 8); }\n",
        """void main()
{
    vec2 neighbourhood = Velocity(_NeighbourMaxBuffer, v_UV);
    vec2 own = Velocity(_VelocityBuffer, v_UV);
    o_Color = BlurAlong(LongerOf(neighbourhood * 0.5, own), 16);
}
"""]
shader("ImageEffect-CameraMotionBlur.shader", "Hidden/ImageEffects/CameraMotionBlur",
       "Camera motion blur. Pass 0 writes each pixel's velocity from the depth texture and the last frame's\n"
       "view-projection; 1 shows the velocity buffer scaled by _VelocityDisplayScale; 2 reduces velocities to\n"
       "the longest of each tile; 3 takes the longest of each tile's neighbourhood; 4 and 7 blur along the\n"
       "neighbourhood's velocity where the pixel's own is long enough; 5 blurs along the pixel's own\n"
       "velocity; 6 along the camera's blur vector.",
       ['_MainTex ("", 2D) = "white" { }', '_VelocityBuffer ("", 2D) = "black" { }', '_TileMaxBuffer ("", 2D) = "black" { }',
        '_NeighbourMaxBuffer ("", 2D) = "black" { }', '_NoisePattern ("", 2D) = "grey" { }', '_MaxVelocityPixels ("", Float) = 8',
        '_MaxRadiusPixels ("", Float) = 8', '_MinVelocityPixels ("", Float) = 0.1', '_VelocityScaleFactor ("", Float) = 0.375',
        '_JitterAmount ("", Float) = 0.05', '_VelocityDisplayScale ("", Float) = 1', '_SoftDepthDistance ("", Float) = 0.005'],
       MOTION + MAX_OF, MOTION_PASSES)

shader("ImageEffect-CameraMotionBlurTiled.shader", "Hidden/ImageEffects/CameraMotionBlurTiled",
       "Motion blur's filter for devices with compute shaders, drawn as passes here: 0 reduces velocities\n"
       "to the longest of each tile, 1 takes the longest of each neighbourhood, 2 blurs along it (the\n"
       "roles of passes 2, 3 and 4 of the main shader).",
       ['_MainTex ("", 2D) = "white" { }', '_VelocityBuffer ("", 2D) = "black" { }', '_NeighbourMaxBuffer ("", 2D) = "black" { }',
        '_NoisePattern ("", 2D) = "grey" { }', '_MaxVelocityPixels ("", Float) = 8', '_MaxRadiusPixels ("", Float) = 8',
        '_MinVelocityPixels ("", Float) = 0.1', '_VelocityScaleFactor ("", Float) = 0.375', '_JitterAmount ("", Float) = 0.05',
        '_SoftDepthDistance ("", Float) = 0.005'],
       MOTION + MAX_OF, MOTION_PASSES[2:5])

shader("ImageEffect-MotionClearVelocity.shader", "Hidden/ImageEffects/MotionClearVelocity",
       "Replacement for the layers motion blur leaves out: their pixels get no velocity.",
       [],
       "",
       ["void main() { o_Color = vec4(0.5, 0.5, 0.0, 1.0); }\n"])

# ---- Depth of field -------------------------------------------------------------------------------
FOCUS = """uniform sampler2D _MainTex;
uniform sampler2D _ForegroundImage;
uniform sampler2D _BlurredImageLow;
uniform highp vec4 _FocusCurve;
uniform highp vec4 _SampleOffsets;
""" + DEPTH + """
// The blur amount of a pixel: nothing inside the sharp range around the focal depth, growing with
// the distance beyond it by the aperture's factor; negative in front of the focus.
float BlurAmount(vec2 uv)
{
    float depth = Linear01Depth(uv);
    float beyond = max(abs(depth - _FocusCurve.w) - _FocusCurve.y * 0.5, 0.0);
    float amount = clamp(beyond * min(_FocusCurve.z, 65504.0) * 10.0, 0.0, 1.0);
    return depth < _FocusCurve.w ? -amount : amount;
}
vec2 Texel(sampler2D image) { return 1.0 / vec2(textureSize(image, 0)); }
// Taps on a disc of the blur width (_SampleOffsets.y texels), weighted by each tap's blur amount.
vec4 DiscBlur(int rings)
{
    vec2 texel = Texel(_MainTex) * _SampleOffsets.y;
    vec4 centre = texture(_MainTex, v_UV);
    vec4 sum = vec4(centre.rgb, 1.0);
    for (int ring = 1; ring <= rings; ++ring)
        for (int i = 0; i < 6 * ring; ++i)
        {
            float angle = 6.2831853 * float(i) / float(6 * ring);
            vec2 offset = vec2(cos(angle), sin(angle)) * float(ring) / float(rings);
            vec4 tap = texture(_MainTex, v_UV + offset * texel * abs(centre.a));
            float weight = clamp(abs(tap.a) * 4.0, 0.0, 1.0);
            sum += vec4(tap.rgb * weight, weight);
        }
    return vec4(sum.rgb / sum.a, centre.a);
}
// Seven taps along _SampleOffsets.xy texels, weighted by their blur amount.
vec4 BlurAlongOffsets(vec2 offsetsInTexels)
{
    vec2 step = offsetsInTexels * Texel(_MainTex) / 3.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -3; i <= 3; ++i)
    {
        vec4 tap = texture(_MainTex, v_UV + step * float(i));
        float weight = 0.25 + abs(tap.a);
        sum += tap * weight;
        weights += weight;
    }
    return sum / weights;
}
vec4 Composite(sampler2D blurred)
{
    vec4 sharp = texture(_MainTex, v_UV);
    vec4 low = texture(blurred, v_UV);
    return vec4(mix(sharp.rgb, low.rgb, clamp(abs(sharp.a) * 2.0, 0.0, 1.0)), sharp.a);
}
"""
REDUCE_FOCUS = "void main() { vec2 t = Texel(_MainTex) * 0.5; o_Color = (texture(_MainTex, v_UV - t) + texture(_MainTex, v_UV + t) + texture(_MainTex, v_UV + vec2(t.x, -t.y)) + texture(_MainTex, v_UV + vec2(-t.x, t.y))) * 0.25; }\n"
FOCUS_COPY = "void main() { o_Color = texture(_MainTex, v_UV); }\n"
focus_passes = {
    0: "void main() { o_Color = vec4(texture(_MainTex, v_UV).rgb, BlurAmount(v_UV)); }\n",
    2: "void main() { o_Color = BlurAlongOffsets(_SampleOffsets.xy); }\n",
    3: "void main() { vec4 f = texture(_MainTex, v_UV); o_Color = vec4(f.rgb, clamp(-f.a, 0.0, 1.0)); }\n",
    4: "void main() { vec4 c = texture(_MainTex, v_UV); o_Color = c.a < 0.0 ? c : vec4(c.rgb, 0.0); }\n",
    5: "void main() { o_Color = BlurAlongOffsets(_SampleOffsets.xy); }\n",
    6: REDUCE_FOCUS,
    9: "void main() { vec4 c = Composite(_BlurredImageLow); vec4 f = texture(_ForegroundImage, v_UV); o_Color = vec4(mix(c.rgb, f.rgb, clamp(-f.a, 0.0, 1.0)), c.a); }\n",
    11: "void main() { o_Color = DiscBlur(2); }\n",
    12: "void main() { o_Color = Composite(_BlurredImageLow); }\n",
    13: "void main() { vec4 c = texture(_MainTex, v_UV); float f = texture(_ForegroundImage, v_UV).a; o_Color = vec4(c.rgb, f < c.a ? f : c.a); }\n",
    15: REDUCE_FOCUS,
    16: "void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(mix(c.rgb, vec3(max(c.a, 0.0), max(-c.a, 0.0), 0.0), 0.5), 1.0); }\n",
    17: "void main() { o_Color = DiscBlur(3); }\n",
    18: "void main() { o_Color = Composite(_BlurredImageLow); }\n",
    19: "void main() { o_Color = BlurAlongOffsets(_SampleOffsets.xy); }\n",
    21: "void main() { o_Color = BlurAlongOffsets(_SampleOffsets.xy); }\n",
}
shader("ImageEffect-DepthOfField.shader", "Hidden/ImageEffects/DepthOfField",
       "Depth of field. Pass 0 writes each pixel's blur amount (from depth and _FocusCurve: 1, sharp range,\n"
       "aperture factor, focal depth) into alpha, negative in front of the focus; 4 keeps the foreground;\n"
       "2, 5, 19 and 21 blur along _SampleOffsets.xy texels; 3 and 13 merge the foreground; 6 and 15\n"
       "reduce; 11 and 17 are the disc blurs of _SampleOffsets.y texels; 9, 12 and 18 composite with\n"
       "_BlurredImageLow (9 also with _ForegroundImage); 16 shows the blur amounts; the rest copy.",
       ['_MainTex ("", 2D) = "white" { }', '_ForegroundImage ("", 2D) = "black" { }', '_BlurredImageLow ("", 2D) = "black" { }',
        '_FocusCurve ("", Vector) = (1, 0.05, 1, 0.1)', '_SampleOffsets ("", Vector) = (0, 1, 0, 1)'],
       FOCUS, [focus_passes.get(i, FOCUS_COPY) for i in range(22)])

# ---- Image effects of the second set --------------------------------------------------------------
NORMALS = """uniform highp sampler2D _CameraDepthNormalsTexture;
// The view-space normal and 0..1 depth of the depth-normals texture.
vec3 DecodeNormal(vec4 enc)
{
    vec3 nn = enc.xyz * vec3(3.5554, 3.5554, 0.0) + vec3(-1.7777, -1.7777, 1.0);
    float g = 2.0 / dot(nn, nn);
    return vec3(g * nn.xy, g - 1.0);
}
float DecodeDepth(vec4 enc) { return dot(enc.zw, vec2(1.0, 1.0 / 255.0)); }
"""

dof_focus = {
    0: "void main() { vec4 c = texture(_MainTex, v_UV); vec4 blurred = texture(_DefocusImage, v_UV); o_Color = vec4(mix(c.rgb, blurred.rgb, clamp(c.a, 0.0, 1.0)), c.a); }\n",
    1: "void main() { vec4 f = texture(_ForegroundDefocus, v_UV); o_Color = vec4(mix(texture(_MainTex, v_UV).rgb, vec3(0.0, 1.0, 0.0), f.a * 0.5), 1.0); }\n",
    2: "void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(mix(c.rgb, vec3(1.0, 0.0, 0.0), clamp(c.a, 0.0, 1.0) * 0.5), c.a); }\n",
    3: """void main()
{
    vec4 c = texture(_MainTex, v_UV);
    float depth = Linear01Depth(v_UV);
    float beyond = depth - _FocusCurve.w;
    float amount = beyond > 0.0 ? max(beyond - _FocusCurve.z, 0.0) * _FocusCurve.y : max(-beyond - _FocusCurve.z, 0.0) * _FocusCurve.x;
    o_Color = vec4(c.rgb, clamp(amount, 0.0, 1.0));
}
""",
    4: "void main() { vec4 c = texture(_MainTex, v_UV); vec4 f = texture(_ForegroundDefocus, v_UV); o_Color = vec4(mix(c.rgb, f.rgb, clamp(f.a * _ForegroundSpread.x, 0.0, 1.0)), c.a); }\n",
    5: "void main() { o_Color = texture(_MainTex, v_UV); }\n",
    6: "void main() { vec2 t = _InvSourceSize.xy * 0.5; o_Color = (texture(_MainTex, v_UV - t) + texture(_MainTex, v_UV + t) + texture(_MainTex, v_UV + vec2(t.x, -t.y)) + texture(_MainTex, v_UV + vec2(-t.x, t.y))) * 0.25; }\n",
    8: "void main() { o_Color = texture(_MainTex, v_UV); }\n",
    11: "void main() { vec4 c = texture(_MainTex, v_UV); float l = dot(c.rgb, vec3(0.299, 0.587, 0.114)); o_Color = l > _CutoffLevel.y && c.a > _CutoffLevel.x ? vec4(c.rgb, c.a) : vec4(0.0); }\n",
}
shader("ImageEffect-DofFocus.shader", "Hidden/ImageEffects/DofFocus",
       "The older depth of field's focus passes. 3 writes each pixel's blur into alpha from depth and\n"
       "_FocusCurve (near and far curves, half the sharp zone, focal depth), in place; 6 reduces with four\n"
       "taps _InvSourceSize.xy / 2 out; 0 blends _DefocusImage by the blur, 2 shows it; 5 copies the\n"
       "foreground back; 4 blends _ForegroundDefocus by its alpha and _ForegroundSpread, 1 shows it;\n"
       "11 keeps bright points above _CutoffLevel; 8 copies the bokeh canvas; the rest copy.",
       ['_MainTex ("", 2D) = "white" { }', '_DefocusImage ("", 2D) = "black" { }', '_MediumResBlur ("", 2D) = "black" { }',
        '_ForegroundDefocus ("", 2D) = "black" { }', '_FocusCurve ("", Vector) = (1, 1, 0, 0.1)', '_InvSourceSize ("", Vector) = (0.01, 0.01, 0, 0)',
        '_CutoffLevel ("", Vector) = (0.1, 0.55, 0.95, 0)', '_ForegroundSpread ("", Float) = 1.15'],
       "uniform sampler2D _MainTex;\nuniform sampler2D _DefocusImage;\nuniform sampler2D _MediumResBlur;\nuniform sampler2D _ForegroundDefocus;\n"
       "uniform highp vec4 _FocusCurve;\nuniform highp vec4 _InvSourceSize;\nuniform highp vec4 _CutoffLevel;\nuniform highp vec4 _ForegroundSpread;\n" + DEPTH,
       [dof_focus.get(i, COPY) for i in range(12)])

shader("ImageEffect-DofBlur.shader", "Hidden/ImageEffects/DofBlur",
       "The older depth of field's blurs: passes 0, 1, 2 and 4 step along _BlurStep.xy, weighting taps by\n"
       "their blur (1 and 2 by the foreground in _ForegroundSource); pass 3 writes the defocused image from\n"
       "_LowResBlur and _MediumResBlur.",
       ['_MainTex ("", 2D) = "white" { }', '_ForegroundSource ("", 2D) = "black" { }', '_LowResBlur ("", 2D) = "black" { }',
        '_MediumResBlur ("", 2D) = "black" { }', '_BlurStep ("", Vector) = (0, 0.002, 0, 0)'],
       "uniform sampler2D _MainTex;\nuniform sampler2D _ForegroundSource;\nuniform sampler2D _LowResBlur;\nuniform sampler2D _MediumResBlur;\nuniform highp vec4 _BlurStep;\n"
       """vec4 StepBlur(sampler2D weights)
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
""",
       ["void main() { o_Color = StepBlur(_MainTex); }\n",
        "void main() { o_Color = StepBlur(_ForegroundSource); }\n",
        "void main() { o_Color = StepBlur(_ForegroundSource); }\n",
        "void main() { vec4 low = texture(_LowResBlur, v_UV); vec4 medium = texture(_MediumResBlur, v_UV); o_Color = mix(medium, low, clamp(medium.a * 2.0 - 1.0, 0.0, 1.0)); }\n",
        "void main() { o_Color = StepBlur(_MainTex); }\n"])

BOKEH_VERTEX = """#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp sampler2D _BokehSource;
uniform highp vec4 _BokehScale;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
out highp vec2 v_UV;
out lowp vec4 v_Color;
void main()
{
    vec4 point = textureLod(_BokehSource, _glesMultiTexCoord1.xy, 0.0);
    vec2 corner = (_glesMultiTexCoord0.xy - 0.5) * _BokehScale.xy * step(0.001, point.a);
    gl_Position = vec4(_glesVertex.xy + corner, 0.0, 1.0);
    v_UV = _glesMultiTexCoord0.xy;
    v_Color = point;
}
#endif
"""
shader("ImageEffect-DofBokeh.shader", "Hidden/ImageEffects/DofBokeh",
       "Bokeh sprites: one quad of the covering meshes a point texel of _BokehSource, sized by _BokehScale\n"
       "(collapsed where the point is empty), drawing _EffectSource tinted by the point at _BlendIntensity,\n"
       "added over the canvas.",
       ['_EffectSource ("", 2D) = "white" { }', '_BokehSource ("", 2D) = "black" { }', '_BokehScale ("", Vector) = (0.01, 0.01, 0.5, 0.5)',
        '_BlendIntensity ("", Float) = 0.15'],
       "uniform sampler2D _EffectSource;\nuniform highp vec4 _BlendIntensity;\nin lowp vec4 v_Color;\n",
       ["void main() { o_Color = texture(_EffectSource, v_UV) * v_Color * _BlendIntensity.x; }\n"],
       blend={0: ADDITIVE}, vertex=BOKEH_VERTEX)

# The scatter depth of field's sprites (compute devices): pass 0 copies its source and appends a
# point for each bright, defocused pixel of a grid as sparse as the spawn rate asks; passes 1 and 2
# draw the points, one sprite each, into the half-size and the full-size composite.
SCATTER_POINT = """struct BokehPoint
{
    float x, y, r, g, b, size, energy;
};
"""
SCATTER_POINTS_VERTEX = """#ifdef VERTEX
""" + SCATTER_POINT + """layout(std430, binding = 0) readonly buffer _BokehPoints
{
    BokehPoint _BokehPointsData[];
};
uniform highp vec4 _ScreenStep;
out highp vec2 v_UV;
out lowp vec4 v_Color;
void main()
{
    // Points past the buffer's end (more bright pixels than it holds) draw nothing.
    if (gl_VertexID >= _BokehPointsData.length())
    {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        gl_PointSize = 1.0;
        v_UV = vec2(0.0);
        v_Color = vec4(0.0);
        return;
    }
    BokehPoint point = _BokehPointsData[gl_VertexID];
    float size = clamp(point.size * _ScreenStep.z * 2.0, 1.0, 64.0);
    gl_Position = vec4(point.x * 2.0 - 1.0, point.y * 2.0 - 1.0, 0.0, 1.0);
    gl_PointSize = size;
    v_UV = vec2(point.x, point.y);
    // The point's light spread over its sprite's area.
    v_Color = vec4(vec3(point.r, point.g, point.b) * point.energy / max(size * size * 0.785, 1.0), 1.0);
}
#endif
"""
SCATTER_SPAWN = """uniform sampler2D _MainTex;
uniform sampler2D _BokehSourceImage;
uniform highp vec4 _BokehParams;
uniform highp float _SpawnRate;
""" + SCATTER_POINT + """layout(std430, binding = 1) writeonly buffer BokehPointsAppended
{
    BokehPoint appended[];
};
layout(binding = 1, offset = 0) uniform atomic_uint BokehPointsAppended_counter;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
"""
scatter_spawn = """void main()
{
    vec4 c = texture(_MainTex, v_UV);
    o_Color = c;
    float blur = min(abs(c.a), 1.0);
    float excess = Luma(c.rgb) - Luma(texture(_BokehSourceImage, v_UV).rgb);
    int spacing = max(int(floor(inversesqrt(max(_SpawnRate, 1e-4)) + 0.5)), 1);
    ivec2 cell = ivec2(gl_FragCoord.xy) % spacing;
    if (Luma(c.rgb) < _BokehParams.z || excess <= 0.0 || blur < 0.1 || cell.x != 0 || cell.y != 0)
        return;
    uint index = atomicCounterIncrement(BokehPointsAppended_counter);
    if (index >= uint(appended.length()))
        return;
    float energy = excess * _BokehParams.y * float(spacing * spacing);
    appended[index] = BokehPoint(v_UV.x, v_UV.y, c.r, c.g, c.b, blur * _BokehParams.x, energy);
}
"""
scatter_sprite = """void main()
{
    vec2 corner = gl_PointCoord;
    o_Color = texture(_EffectSource, corner) * v_Color;
}
"""
shader("ImageEffect-DofScatterBokeh.shader", "Hidden/ImageEffects/DofScatterBokeh",
       "The scatter depth of field's bokeh (OpenGL ES 3.1): pass 0 copies _MainTex and appends a point\n"
       "(position, colour, size and light) for each pixel of the spawn grid brighter than _BokehParams.z and\n"
       "than _BokehSourceImage there, and out of focus; passes 1 and 2 draw the points of _BokehPoints as\n"
       "sprites of _EffectSource sized by the blur and _ScreenStep.z, added over the target.",
       ['_MainTex ("", 2D) = "white" { }', '_BokehSourceImage ("", 2D) = "black" { }', '_EffectSource ("", 2D) = "white" { }',
        '_BokehParams ("", Vector) = (1.2, 2.5, 0.5, 1)', '_SpawnRate ("", Float) = 0.0875', '_ScreenStep ("", Vector) = (0.01, 0.01, 1, 0)'],
       "",
       [SCATTER_SPAWN + scatter_spawn,
        "uniform sampler2D _EffectSource;\nin lowp vec4 v_Color;\n" + scatter_sprite,
        "uniform sampler2D _EffectSource;\nin lowp vec4 v_Color;\n" + scatter_sprite],
       blend={1: ADDITIVE, 2: ADDITIVE}, vertex=[VERTEX, SCATTER_POINTS_VERTEX, SCATTER_POINTS_VERTEX], version="310 es")

EDGE_COMMON = """uniform sampler2D _MainTex;
uniform highp vec4 _EdgeSensitivity;
uniform highp vec4 _BackgroundFade;
uniform highp vec4 _SampleDistance;
uniform highp vec4 _EdgeExponent;
uniform highp vec4 _LuminanceThreshold;
uniform highp vec4 _BackgroundColor;
""" + DEPTH + NORMALS + LUMA + """vec2 Texel() { return _SampleDistance.x / vec2(textureSize(_MainTex, 0)); }
vec4 Finish(float edge)
{
    vec4 c = mix(texture(_MainTex, v_UV), _BackgroundColor, _BackgroundFade.x);
    return c * (1.0 - clamp(edge, 0.0, 1.0));
}
// Where depth or normal differ across the diagonals of the pixel, by the sensitivities.
float NormalsEdge(vec2 t)
{
    vec4 a = texture(_CameraDepthNormalsTexture, v_UV + t);
    vec4 b = texture(_CameraDepthNormalsTexture, v_UV - t);
    float normal = length(DecodeNormal(a).xy - DecodeNormal(b).xy) * _EdgeSensitivity.y;
    float depth = abs(DecodeDepth(a) - DecodeDepth(b)) * 100.0 * _EdgeSensitivity.x;
    return step(0.1, normal + depth);
}
"""
shader("ImageEffect-EdgeDetect.shader", "Hidden/ImageEffects/EdgeDetect",
       "Edge detection: 0 and 1 from depth and normals (two diagonals, four), 2 and 3 from depth (a cross\n"
       "and a Sobel filter), 4 from luminance against _LuminanceThreshold; edges darken the image, which\n"
       "fades towards _BackgroundColor by _BackgroundFade.",
       ['_MainTex ("", 2D) = "white" { }', '_EdgeSensitivity ("", Vector) = (1, 1, 1, 1)', '_BackgroundFade ("", Float) = 0',
        '_SampleDistance ("", Float) = 1', '_EdgeExponent ("", Float) = 1', '_LuminanceThreshold ("", Float) = 0.2',
        '_BackgroundColor ("", Color) = (1, 1, 1, 1)'],
       EDGE_COMMON,
       ["void main() { vec2 t = Texel(); o_Color = Finish(max(NormalsEdge(t), NormalsEdge(vec2(t.x, -t.y)))); }\n",
        "void main() { vec2 t = Texel(); o_Color = Finish(max(max(NormalsEdge(vec2(t.x, 0.0)), NormalsEdge(vec2(0.0, t.y))), max(NormalsEdge(t), NormalsEdge(vec2(t.x, -t.y))))); }\n",
        "void main() { vec2 t = Texel(); float c = Linear01Depth(v_UV); float d = abs(4.0 * c - Linear01Depth(v_UV + vec2(t.x, 0.0)) - Linear01Depth(v_UV - vec2(t.x, 0.0)) - Linear01Depth(v_UV + vec2(0.0, t.y)) - Linear01Depth(v_UV - vec2(0.0, t.y))); o_Color = Finish(pow(d * 100.0 * _EdgeSensitivity.x, _EdgeExponent.x)); }\n",
        """void main()
{
    vec2 t = Texel();
    float tl = Linear01Depth(v_UV + vec2(-t.x, t.y)), tm = Linear01Depth(v_UV + vec2(0.0, t.y)), tr = Linear01Depth(v_UV + t);
    float ml = Linear01Depth(v_UV - vec2(t.x, 0.0)), mr = Linear01Depth(v_UV + vec2(t.x, 0.0));
    float bl = Linear01Depth(v_UV - t), bm = Linear01Depth(v_UV - vec2(0.0, t.y)), br = Linear01Depth(v_UV + vec2(t.x, -t.y));
    float gx = tr + 2.0 * mr + br - tl - 2.0 * ml - bl;
    float gy = tl + 2.0 * tm + tr - bl - 2.0 * bm - br;
    o_Color = Finish(pow(sqrt(gx * gx + gy * gy) * 50.0 * _EdgeSensitivity.x, _EdgeExponent.x));
}
""",
        """void main()
{
    vec2 t = Texel();
    float a = Luma(texture(_MainTex, v_UV + t).rgb), b = Luma(texture(_MainTex, v_UV - t).rgb);
    float c = Luma(texture(_MainTex, v_UV + vec2(t.x, -t.y)).rgb), d = Luma(texture(_MainTex, v_UV + vec2(-t.x, t.y)).rgb);
    o_Color = Finish(step(_LuminanceThreshold.x, max(abs(a - b), abs(c - d))));
}
"""])

shader("ImageEffect-Fisheye.shader", "Hidden/ImageEffects/Fisheye",
       "The image pushed outwards from its centre by _EffectIntensity.xy times the squared distance.",
       ['_MainTex ("", 2D) = "white" { }', '_EffectIntensity ("", Vector) = (0.01, 0.01, 0.01, 0.01)'],
       "uniform sampler2D _MainTex;\nuniform highp vec4 _EffectIntensity;\n",
       ["void main() { vec2 d = v_UV - 0.5; vec2 uv = v_UV - d * dot(d, d) * _EffectIntensity.xy * 8.0; o_Color = texture(_MainTex, uv); }\n"])

TWIST = """uniform sampler2D _MainTex;
uniform highp mat4 _RotationMatrix;
uniform highp vec4 _CenterRadius;
uniform highp vec4 _AngleRadians;
"""
shader("ImageEffect-Twirl.shader", "Hidden/ImageEffects/Twirl",
       "The image turned about _CenterRadius.xy within the radius _CenterRadius.zw, by _RotationMatrix at\n"
       "the centre fading to none at the radius.",
       ['_MainTex ("", 2D) = "white" { }', '_CenterRadius ("", Vector) = (0.5, 0.5, 0.3, 0.3)', '_AngleRadians ("", Float) = 0'],
       TWIST,
       ["""void main()
{
    vec2 offset = v_UV - _CenterRadius.xy;
    vec2 turned = (_RotationMatrix * vec4(offset, 0.0, 0.0)).xy;
    float falloff = clamp(1.0 - length(offset / _CenterRadius.zw), 0.0, 1.0);
    o_Color = texture(_MainTex, _CenterRadius.xy + mix(offset, turned, falloff));
}
"""])
shader("ImageEffect-Vortex.shader", "Hidden/ImageEffects/Vortex",
       "The image swirled about _CenterRadius.xy: the turn of _AngleRadians grows towards the centre and\n"
       "ends at the radius _CenterRadius.zw.",
       ['_MainTex ("", 2D) = "white" { }', '_CenterRadius ("", Vector) = (0.5, 0.5, 0.4, 0.4)', '_AngleRadians ("", Float) = 0'],
       TWIST,
       ["""void main()
{
    vec2 offset = v_UV - _CenterRadius.xy;
    float percent = clamp((1.0 - length(offset / _CenterRadius.zw)), 0.0, 1.0);
    float theta = percent * percent * _AngleRadians.x * 8.0;
    float s = sin(theta), c = cos(theta);
    o_Color = texture(_MainTex, _CenterRadius.xy + vec2(offset.x * c - offset.y * s, offset.x * s + offset.y * c));
}
"""])

FOG_VERTEX = """#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _ViewCornerRays;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 v_UV;
out highp vec3 v_Ray;
void main()
{
    int row = int(_glesVertex.z + 0.5);
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.0, 1.0);
    v_UV = _glesMultiTexCoord0.xy;
    v_Ray = vec3(_ViewCornerRays[0][row], _ViewCornerRays[1][row], _ViewCornerRays[2][row]);
}
#endif
"""
FOG = """uniform sampler2D _EffectSource;
uniform highp vec4 _CameraWorldPos;
uniform highp vec4 _HeightFogSettings;
uniform highp vec4 _DistanceFogSettings;
uniform highp vec4 _SceneFogCoefficients;
uniform highp vec4 _SceneFogKind;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 orlen_FogColor;
in highp vec3 v_Ray;
""" + DEPTH + """
// The fog amount (1 no fog) of a distance with the scene's fog mode.
float FogFactor(float distance)
{
    float mode = _SceneFogKind.x;
    float f = 1.0;
    if (mode < 1.5)
        f = distance * _SceneFogCoefficients.z + _SceneFogCoefficients.w;
    else if (mode < 2.5)
        f = exp2(-_SceneFogCoefficients.y * distance);
    else
        f = exp2(-pow(_SceneFogCoefficients.x * distance, 2.0));
    return clamp(f, 0.0, 1.0);
}
float DistanceFog(float depth01, vec3 ray)
{
    float distance = _SceneFogKind.y > 0.5 ? length(ray * depth01) : depth01 * _ProjectionParams.z;
    return max(distance + _DistanceFogSettings.x, 0.0);
}
// The fog along the ray through the layer below _HeightFogSettings.x.
float HeightFog(vec3 ray)
{
    vec3 toPixel = ray;
    float fromTop = _HeightFogSettings.y;
    float below = _HeightFogSettings.z;
    float k = below;
    float fdotc = fromTop;
    float fdotp = fromTop + toPixel.y;
    float fdotv = toPixel.y;
    float c1 = k * (fdotp + fdotc);
    float c2 = (1.0 - 2.0 * k) * fdotp;
    float g = min(c2, 0.0);
    g = -length(toPixel) * _HeightFogSettings.w * (c1 - g * g / abs(fdotv + 1.0e-5));
    return g;
}
vec4 Fogged(float amount)
{
    vec4 scene = texture(_EffectSource, v_UV);
    return vec4(mix(orlen_FogColor.rgb, scene.rgb, amount), scene.a);
}
"""
shader("ImageEffect-GlobalFog.shader", "Hidden/ImageEffects/GlobalFog",
       "Global fog over _EffectSource along the camera's corner rays (the vertex z picks the row of\n"
       "_ViewCornerRays): pass 0 distance and height fog, 1 distance fog, 2 height fog, with the scene's fog\n"
       "mode, coefficients and colour; far pixels are skipped when _DistanceFogSettings.y is 1.",
       ['_EffectSource ("", 2D) = "white" { }'],
       FOG,
       ["""void main()
{
    float depth = Linear01Depth(v_UV);
    vec3 ray = v_Ray * depth;
    float distance = DistanceFog(depth, v_Ray) + HeightFog(ray) * -1.0;
    float amount = FogFactor(max(distance, 0.0));
    if (_DistanceFogSettings.y < 1.5 && depth > 0.9999)
        amount = 1.0;
    o_Color = Fogged(amount);
}
""",
        """void main()
{
    float depth = Linear01Depth(v_UV);
    float amount = FogFactor(DistanceFog(depth, v_Ray));
    if (_DistanceFogSettings.y < 1.5 && depth > 0.9999)
        amount = 1.0;
    o_Color = Fogged(amount);
}
""",
        """void main()
{
    float depth = Linear01Depth(v_UV);
    o_Color = Fogged(FogFactor(max(-HeightFog(v_Ray * depth), 0.0)));
}
"""],
       vertex=FOG_VERTEX)

SHAFTS = """uniform sampler2D _MainTex;
uniform sampler2D _SkyImage;
uniform sampler2D _BaseImage;
uniform highp vec4 _RadialStep;
uniform highp vec4 _SunCenter;
uniform highp vec4 _SunCutoff;
uniform highp vec4 _SunTint;
""" + DEPTH + LUMA + """
// What lies above the cut near the sun, fading out at _SunCenter.w.
vec4 NearSun(vec4 c)
{
    float distance = length(v_UV - _SunCenter.xy);
    return max(c - _SunCutoff, 0.0) * clamp(1.0 - distance / _SunCenter.w, 0.0, 1.0);
}
"""
shader("ImageEffect-SunShafts.shader", "Hidden/ImageEffects/SunShafts",
       "Sun shafts: 2 extracts the far pixels near the sun, 3 the sky of _SkyImage near it; 1 blurs six taps\n"
       "towards _SunCenter by _RadialStep; 0 screens and 4 adds _BaseImage tinted by _SunTint over the image.",
       ['_MainTex ("", 2D) = "white" { }', '_SkyImage ("", 2D) = "black" { }', '_BaseImage ("", 2D) = "black" { }',
        '_RadialStep ("", Vector) = (0.01, 0.01, 0, 0)', '_SunCenter ("", Vector) = (0.5, 0.5, 0, 0.75)',
        '_SunCutoff ("", Vector) = (0.87, 0.74, 0.65, 1)', '_SunTint ("", Vector) = (1, 1, 1, 1)'],
       SHAFTS,
       ["void main() { vec4 c = texture(_MainTex, v_UV); vec4 s = clamp(texture(_BaseImage, v_UV) * _SunTint, 0.0, 1.0); o_Color = 1.0 - (1.0 - c) * (1.0 - s); }\n",
        """void main()
{
    vec2 toSun = (_SunCenter.xy - v_UV) * _RadialStep.xy;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 6; ++i)
        sum += texture(_MainTex, v_UV + toSun * float(i));
    o_Color = sum / 6.0;
}
""",
        "void main() { vec4 c = texture(_MainTex, v_UV); o_Color = Linear01Depth(v_UV) > 0.99 ? NearSun(c) : vec4(0.0); }\n",
        "void main() { o_Color = NearSun(texture(_SkyImage, v_UV)) * step(0.01, Luma(texture(_SkyImage, v_UV).rgb - texture(_MainTex, v_UV).rgb + 1.0)); }\n",
        "void main() { o_Color = texture(_MainTex, v_UV) + texture(_BaseImage, v_UV) * _SunTint; }\n"])

shader("ImageEffect-SolidBlack.shader", "Hidden/ImageEffects/SolidBlack",
       "Black: the border strips the sun shafts clear.",
       [], "", ["void main() { o_Color = vec4(0.0, 0.0, 0.0, 0.0); }\n"])

shader("ImageEffect-Grayscale.shader", "Hidden/ImageEffects/Grayscale",
       "The image's grey, shifted by _RampShift, through the colour ramp _RampTexture.",
       ['_MainTex ("", 2D) = "white" { }', '_RampTexture ("", 2D) = "grey" { }', '_RampShift ("", Float) = 0'],
       "uniform sampler2D _MainTex;\nuniform sampler2D _RampTexture;\nuniform highp vec4 _RampShift;\n" + LUMA,
       ["void main() { vec4 c = texture(_MainTex, v_UV); float grey = Luma(c.rgb); o_Color = vec4(texture(_RampTexture, vec2(clamp(grey + _RampShift.x, 0.0, 1.0), 0.5)).rgb, c.a); }\n"])

shader("ImageEffect-Sepia.shader", "Hidden/ImageEffects/Sepia",
       "The image in sepia: its grey tinted (1.191, 0.989, 0.696) and kept in range.",
       ['_MainTex ("", 2D) = "white" { }'],
       "uniform sampler2D _MainTex;\n" + LUMA,
       ["void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(clamp(Luma(c.rgb) * vec3(1.191, 0.989, 0.696), 0.0, 1.0), c.a); }\n"])

OVERLAY = """uniform sampler2D _MainTex;
uniform sampler2D _OverlayImage;
uniform highp vec4 _OverlayUVTransform;
uniform highp vec4 _BlendIntensity;
vec4 Overlay() { return texture(_OverlayImage, v_UV * _OverlayUVTransform.xw + _OverlayUVTransform.yz); }
"""
shader("ImageEffect-ScreenOverlay.shader", "Hidden/ImageEffects/ScreenOverlay",
       "A texture over the image, mapped by _OverlayUVTransform, at _BlendIntensity: 0 multiplies, 1 screens,\n"
       "2 adds, 3 overlays, 4 blends by the texture's alpha.",
       ['_MainTex ("", 2D) = "white" { }', '_OverlayImage ("", 2D) = "grey" { }', '_OverlayUVTransform ("", Vector) = (1, 0, 0, 1)',
        '_BlendIntensity ("", Float) = 1'],
       OVERLAY,
       ["void main() { vec4 c = texture(_MainTex, v_UV); o_Color = mix(c, c * Overlay(), _BlendIntensity.x); }\n",
        "void main() { vec4 c = texture(_MainTex, v_UV); o_Color = 1.0 - (1.0 - c) * (1.0 - Overlay() * _BlendIntensity.x); }\n",
        "void main() { o_Color = texture(_MainTex, v_UV) + Overlay() * _BlendIntensity.x; }\n",
        """void main()
{
    vec4 c = texture(_MainTex, v_UV);
    vec4 o = Overlay();
    vec4 overlaid = mix(2.0 * c * o, 1.0 - 2.0 * (1.0 - c) * (1.0 - o), step(0.5, c));
    o_Color = mix(c, overlaid, _BlendIntensity.x);
}
""",
        "void main() { vec4 c = texture(_MainTex, v_UV); vec4 o = Overlay(); o_Color = mix(c, o, o.a * _BlendIntensity.x); }\n"])

shader("ImageEffect-Accumulation.shader", "Hidden/ImageEffects/Accumulation",
       "The new frame drawn over the accumulation at _AccumOpacity.",
       ['_MainTex ("", 2D) = "white" { }', '_EffectSource ("", 2D) = "black" { }', '_AccumOpacity ("", Float) = 0.2'],
       "uniform sampler2D _MainTex;\nuniform highp vec4 _AccumOpacity;\n",
       ["void main() { o_Color = vec4(texture(_MainTex, v_UV).rgb, _AccumOpacity.x); }\n"],
       blend={0: "Blend SrcAlpha OneMinusSrcAlpha"})

GRAIN_VERTEX = """#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
out highp vec2 v_UV;
out highp vec2 v_Cell;
out highp vec2 v_Screen;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_UV = _glesMultiTexCoord0.xy;
    v_Cell = _glesMultiTexCoord1.xy;
    v_Screen = _glesVertex.xy;
}
#endif
"""
GRAIN = """uniform sampler2D _MainTex;
uniform sampler2D _EffectSource;
uniform sampler2D _NoisePattern;
uniform highp vec4 _ChannelWeights;
uniform highp vec4 _MidGreyParams;
uniform highp vec4 _GrainLevels;
uniform highp vec4 _NoiseTiling;
in highp vec2 v_Cell;
in highp vec2 v_Screen;
""" + LUMA + """
// Grain around mid grey: the general level everywhere, the black and white levels by how dark or
// bright the pixel is.
vec3 Grain(vec3 noise, vec3 colour)
{
    float l = Luma(colour);
    float dark = clamp(l * _MidGreyParams.z + 1.0, 0.0, 1.0);
    float bright = clamp((l - _MidGreyParams.x) * _MidGreyParams.y, 0.0, 1.0);
    float level = _GrainLevels.x + _GrainLevels.y * dark + _GrainLevels.z * bright;
    return (noise - 0.5) * level * _ChannelWeights.rgb;
}
"""
grain_pass_grid = "void main() { vec3 c = texture(_EffectSource, v_Screen).rgb; vec3 n = texture(_NoisePattern, v_UV).rgb; o_Color = vec4(c + Grain(n, c), 1.0); }\n"
grain_pass_grid_mono = "void main() { vec3 c = texture(_EffectSource, v_Screen).rgb; vec3 n = vec3(texture(_NoisePattern, v_UV).r); o_Color = vec4(c + Grain(n, c), 1.0); }\n"
grain_pass_reduced = "void main() { o_Color = vec4(texture(_NoisePattern, v_UV).rgb, 1.0); }\n"
grain_pass_reduced_mono = "void main() { o_Color = vec4(vec3(texture(_NoisePattern, v_UV).r), 1.0); }\n"
grain_pass_blend = "void main() { vec3 c = texture(_MainTex, v_UV).rgb; vec3 n = texture(_NoisePattern, v_UV).rgb; o_Color = vec4(c + Grain(n, c), 1.0); }\n"
shader("ImageEffect-NoiseAndGrain.shader", "Hidden/ImageEffects/NoiseAndGrain",
       "Filmic grain over a grid of cells, each a random texel of _NoisePattern (unit 0) with the image in\n"
       "_EffectSource at the cell's place: pass 0 draws the grid over the image, 2 the noise alone at reduced\n"
       "size, 1 blends that reduced noise (as _NoisePattern) over the image.",
       ['_MainTex ("", 2D) = "white" { }', '_EffectSource ("", 2D) = "white" { }', '_NoisePattern ("", 2D) = "grey" { }',
        '_ChannelWeights ("", Vector) = (1, 1, 1, 0)', '_MidGreyParams ("", Vector) = (0.2, 1.25, -5, 0)',
        '_GrainLevels ("", Vector) = (0.125, 0.25, 0.25, 0)', '_NoiseTiling ("", Vector) = (64, 64, 64, 0)'],
       GRAIN, [grain_pass_grid, grain_pass_blend, grain_pass_reduced], vertex=GRAIN_VERTEX)
shader("ImageEffect-NoiseAndGrainCompute.shader", "Hidden/ImageEffects/NoiseAndGrainCompute",
       "The grain's variant for devices with compute shaders, drawn as passes: 0 and 1 (monochrome) draw the\n"
       "grid over the image, 2 and 3 the noise at reduced size, 4 blends the reduced noise over the image.",
       ['_MainTex ("", 2D) = "white" { }', '_EffectSource ("", 2D) = "white" { }', '_NoisePattern ("", 2D) = "grey" { }',
        '_ChannelWeights ("", Vector) = (1, 1, 1, 0)', '_MidGreyParams ("", Vector) = (0.2, 1.25, -5, 0)',
        '_GrainLevels ("", Vector) = (0.125, 0.25, 0.25, 0)', '_FrameIndex ("", Float) = 0'],
       GRAIN, [grain_pass_grid, grain_pass_grid_mono, grain_pass_reduced, grain_pass_reduced_mono, grain_pass_blend], vertex=GRAIN_VERTEX)

SCRATCH = """uniform sampler2D _MainTex;
uniform sampler2D _GrainPattern;
uniform sampler2D _ScratchPattern;
uniform highp vec4 _GrainTransform;
uniform highp vec4 _ScratchTransform;
uniform highp vec4 _BlendIntensity;
vec3 Grain() { return texture(_GrainPattern, v_UV * _GrainTransform.zw + _GrainTransform.xy).rgb - 0.5; }
vec3 Scratch() { return texture(_ScratchPattern, v_UV * _ScratchTransform.zw + _ScratchTransform.xy).rgb - 0.5; }
"""
shader("ImageEffect-NoiseAndScratchesRGB.shader", "Hidden/ImageEffects/NoiseAndScratchesRGB",
       "Grain and scratches added to each channel, at the strengths in _BlendIntensity.xy.",
       ['_MainTex ("", 2D) = "white" { }', '_GrainPattern ("", 2D) = "grey" { }', '_ScratchPattern ("", 2D) = "grey" { }'],
       SCRATCH,
       ["void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(c.rgb + vec3(Grain().r) * _BlendIntensity.x + vec3(Scratch().r) * _BlendIntensity.y, c.a); }\n"])
shader("ImageEffect-NoiseAndScratchesYUV.shader", "Hidden/ImageEffects/NoiseAndScratchesYUV",
       "Grain in colour and scratches in brightness, at the strengths in _BlendIntensity.xy.",
       ['_MainTex ("", 2D) = "white" { }', '_GrainPattern ("", 2D) = "grey" { }', '_ScratchPattern ("", 2D) = "grey" { }'],
       SCRATCH,
       ["void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(c.rgb + Grain() * _BlendIntensity.x + vec3(Scratch().r) * _BlendIntensity.y, c.a); }\n"])

OBSCURANCE = """uniform sampler2D _MainTex;
uniform sampler2D _RandomPattern;
uniform sampler2D _OcclusionImage;
uniform highp vec4 _ViewReconstruct;
uniform highp mat4 _InvProjection;
uniform highp vec4 _SampleRadius;
uniform highp vec4 _SampleRadiusSq;
uniform highp vec4 _BlendIntensity;
uniform highp vec4 _BlurSpread;
uniform highp vec4 _BlurAxis;
uniform highp vec4 _ProjectionParams;
""" + DEPTH + """
// The view position of a texel from its depth and the projection's reconstruction terms.
vec3 ViewPosition(vec2 uv)
{
    float depth = Linear01Depth(uv) * _ProjectionParams.z;
    vec2 screen = uv * vec2(textureSize(_MainTex, 0));
    return vec3((screen * _ViewReconstruct.xy + _ViewReconstruct.zw) * depth, depth);
}
"""
shader("ImageEffect-Obscurance.shader", "Hidden/ImageEffects/Obscurance",
       "Ambient obscurance: 0 compares each pixel's view position with eight rotated samples within\n"
       "_SampleRadius; 1 blurs along _BlurAxis by _BlurSpread; 2 multiplies _OcclusionImage into the image\n"
       "at _BlendIntensity; 4 up-samples; 3 copies.",
       ['_MainTex ("", 2D) = "white" { }', '_RandomPattern ("", 2D) = "grey" { }', '_OcclusionImage ("", 2D) = "white" { }',
        '_SampleRadius ("", Float) = 0.2', '_SampleRadiusSq ("", Float) = 0.04', '_BlendIntensity ("", Float) = 0.5', '_BlurSpread ("", Float) = 1.25'],
       OBSCURANCE,
       ["""void main()
{
    vec3 centre = ViewPosition(v_UV);
    float angle = texture(_RandomPattern, v_UV * 16.0).r * 6.2831853;
    float obscured = 0.0;
    for (int i = 0; i < 8; ++i)
    {
        float a = angle + float(i) * 0.7853982;
        vec2 uv = v_UV + vec2(cos(a), sin(a)) * _SampleRadius.x / max(centre.z, 0.1) * (float(i % 4) + 1.0) * 0.25;
        vec3 d = ViewPosition(uv) - centre;
        obscured += max(0.0, -d.z - 0.01) * step(dot(d, d), _SampleRadiusSq.x) / (dot(d, d) + 0.01);
    }
    float a = clamp(1.0 - obscured * 0.25, 0.0, 1.0);
    o_Color = vec4(a);
}
""",
        """void main()
{
    vec2 step = _BlurAxis.xy * _BlurSpread.x / vec2(textureSize(_MainTex, 0));
    vec4 sum = texture(_MainTex, v_UV) * 0.4;
    sum += (texture(_MainTex, v_UV + step) + texture(_MainTex, v_UV - step)) * 0.2;
    sum += (texture(_MainTex, v_UV + step * 2.0) + texture(_MainTex, v_UV - step * 2.0)) * 0.1;
    o_Color = sum;
}
""",
        "void main() { vec4 c = texture(_MainTex, v_UV); float a = texture(_OcclusionImage, v_UV).r; o_Color = vec4(c.rgb * mix(1.0, a, clamp(_BlendIntensity.x, 0.0, 1.0)), c.a); }\n",
        COPY, COPY])

OCCLUSION = """uniform sampler2D _MainTex;
uniform sampler2D _RandomNormals;
uniform sampler2D _OcclusionBuffer;
uniform highp vec4 _FarPlaneCorner;
uniform highp vec4 _RandomScale;
uniform highp vec4 _OcclusionParams;
uniform highp vec4 _TexelStep;
""" + NORMALS + """
// Occlusion from the depth-and-normals texture with `count` samples reflected by a random normal.
float Occlusion(int count)
{
    vec4 centre = texture(_CameraDepthNormalsTexture, v_UV);
    float depth = DecodeDepth(centre);
    vec3 random = texture(_RandomNormals, v_UV * _RandomScale.xy).xyz * 2.0 - 1.0;
    float occluded = 0.0;
    for (int i = 0; i < count; ++i)
    {
        float a = float(i) * 2.3999632;
        vec3 direction = reflect(vec3(cos(a), sin(a), 0.5), normalize(random + vec3(0.0, 0.0, 0.001)));
        vec2 uv = v_UV + direction.xy * _OcclusionParams.x / max(depth * _FarPlaneCorner.z, 0.1);
        float difference = depth - DecodeDepth(texture(_CameraDepthNormalsTexture, uv));
        occluded += step(_OcclusionParams.y, difference) * clamp(1.0 - difference * _OcclusionParams.z * 10.0, 0.0, 1.0);
    }
    return clamp(1.0 - occluded / float(count) * _OcclusionParams.w * 0.5, 0.0, 1.0);
}
"""
shader("ImageEffect-Occlusion.shader", "Hidden/ImageEffects/Occlusion",
       "Ambient occlusion (exactly five passes): 0, 1 and 2 compute it with 8, 14 and 26 samples from the\n"
       "depth-and-normals texture, _RandomNormals tiled by _RandomScale and _OcclusionParams; 3 blurs\n"
       "_OcclusionBuffer along _TexelStep; 4 multiplies _OcclusionBuffer into the image.",
       ['_MainTex ("", 2D) = "white" { }', '_RandomNormals ("", 2D) = "grey" { }', '_OcclusionBuffer ("", 2D) = "white" { }'],
       OCCLUSION,
       ["void main() { o_Color = vec4(Occlusion(8)); }\n",
        "void main() { o_Color = vec4(Occlusion(14)); }\n",
        "void main() { o_Color = vec4(Occlusion(26)); }\n",
        "void main() { vec2 s = _TexelStep.xy; o_Color = (texture(_OcclusionBuffer, v_UV - s) + texture(_OcclusionBuffer, v_UV) * 2.0 + texture(_OcclusionBuffer, v_UV + s)) * 0.25; }\n",
        "void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(c.rgb * texture(_OcclusionBuffer, v_UV).r, c.a); }\n"])

TILT = """uniform sampler2D _MainTex;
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
"""
shader("ImageEffect-TiltShift.shader", "Hidden/ImageEffects/TiltShift",
       "Tilt shift: passes 0 to 5 blur outside the sharp band with discs of 6, 12 and 24 taps (the even pass\n"
       "of a pair for the tilt, the odd one for the iris), at most _TiltBlurSize pixels; 6 blends\n"
       "_TiltBlurImage over the image where it is blurred.",
       ['_MainTex ("", 2D) = "white" { }', '_TiltBlurImage ("", 2D) = "black" { }', '_TiltBlurSize ("", Float) = 5', '_FocusBand ("", Float) = 1'],
       TILT,
       ["void main() { o_Color = DiscBlur(6, false); }\n", "void main() { o_Color = DiscBlur(6, true); }\n",
        "void main() { o_Color = DiscBlur(12, false); }\n", "void main() { o_Color = DiscBlur(12, true); }\n",
        "void main() { o_Color = DiscBlur(24, false); }\n", "void main() { o_Color = DiscBlur(24, true); }\n",
        "void main() { o_Color = mix(texture(_MainTex, v_UV), texture(_TiltBlurImage, v_UV), BlurAmount(false)); }\n"])

TONE = """uniform sampler2D _MainTex;
uniform sampler2D _CurveTexture;
uniform sampler2D _SceneLuminance;
uniform highp vec4 _ExposureScale;
uniform highp vec4 _CurveRangeScale;
uniform highp vec4 _AdaptSpeed;
uniform highp vec4 _LuminanceParams;
uniform highp vec4 _DeltaTime;
""" + LUMA + """
// The scene luminance (kept in red) mapped by the adapted value and the white point.
vec4 Adapted(bool simple)
{
    vec4 c = texture(_MainTex, v_UV);
    float adapted = max(texture(_SceneLuminance, vec2(0.5)).r, 0.001);
    float l = Luma(c.rgb) * _LuminanceParams.x / adapted;
    float mapped = simple ? l / (1.0 + l) : l * (1.0 + l / _LuminanceParams.w) / (1.0 + l);
    return vec4(c.rgb * mapped / max(Luma(c.rgb), 0.0001), c.a);
}
"""
shader("ImageEffect-Tonemapping.shader", "Hidden/ImageEffects/Tonemapping",
       "Tone mapping. Fixed curves with _ExposureScale: 4 the user curve of _CurveTexture over\n"
       "_CurveRangeScale, 5 the simple Reinhard curve, 6 hyperbolic, 7 photographic, 8 the optimised filmic\n"
       "curve. Adaptive: 1 the log luminance, 9 reduces it, 3 starts and 2 adapts the 1 x 1 luminance at\n"
       "_AdaptSpeed; 0 and 10 map with _SceneLuminance and _LuminanceParams.",
       ['_MainTex ("", 2D) = "white" { }', '_CurveTexture ("", 2D) = "white" { }', '_SceneLuminance ("", 2D) = "grey" { }',
        '_ExposureScale ("", Float) = 1.5', '_CurveRangeScale ("", Float) = 1', '_AdaptSpeed ("", Float) = 1.5',
        '_LuminanceParams ("", Vector) = (0.4, 0.4, 0.4, 4)'],
       TONE,
       ["void main() { o_Color = Adapted(true); }\n",
        "void main() { o_Color = vec4(log(Luma(texture(_MainTex, v_UV).rgb) + 0.001), 0.0, 0.0, 1.0); }\n",
        "void main() { o_Color = vec4(exp(texture(_MainTex, vec2(0.5)).r), 0.0, 0.0, clamp(_AdaptSpeed.x * 0.0125, 0.0, 1.0)); }\n",
        "void main() { o_Color = vec4(exp(texture(_MainTex, vec2(0.5)).r), 0.0, 0.0, 1.0); }\n",
        "void main() { vec4 c = texture(_MainTex, v_UV); vec3 at = clamp(c.rgb * _CurveRangeScale.x, 0.0, 1.0); o_Color = vec4(texture(_CurveTexture, vec2(at.r, 0.5)).r, texture(_CurveTexture, vec2(at.g, 0.5)).r, texture(_CurveTexture, vec2(at.b, 0.5)).r, c.a); }\n",
        "void main() { vec4 c = texture(_MainTex, v_UV) * _ExposureScale.x; o_Color = vec4(c.rgb / (1.0 + c.rgb), c.a); }\n",
        "void main() { vec4 c = texture(_MainTex, v_UV) * _ExposureScale.x; o_Color = vec4(c.rgb / (c.rgb + 0.5) * 1.5 / 1.5, c.a); }\n",
        "void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(1.0 - exp2(-_ExposureScale.x * c.rgb), c.a); }\n",
        "void main() { vec4 c = texture(_MainTex, v_UV); vec3 x = max(vec3(0.0), c.rgb * _ExposureScale.x - 0.004); o_Color = vec4((x * (6.2 * x + 0.5)) / (x * (6.2 * x + 1.7) + 0.06), c.a); }\n",
        "void main() { vec2 t = 0.5 / vec2(textureSize(_MainTex, 0)); o_Color = (texture(_MainTex, v_UV - t) + texture(_MainTex, v_UV + t) + texture(_MainTex, v_UV + vec2(t.x, -t.y)) + texture(_MainTex, v_UV + vec2(-t.x, t.y))) * 0.25; }\n",
        "void main() { o_Color = Adapted(false); }\n"],
       blend={2: "Blend SrcAlpha OneMinusSrcAlpha"})

shader("ImageEffect-Vignetting.shader", "Hidden/ImageEffects/Vignetting",
       "The vignette: the image darkened towards the corners by _BlendIntensity and mixed there with the\n"
       "blurred copy in _BlurredFrame by _BlurAmount.",
       ['_MainTex ("", 2D) = "white" { }', '_BlurredFrame ("", 2D) = "black" { }', '_BlendIntensity ("", Float) = 0.04', '_BlurAmount ("", Float) = 0'],
       "uniform sampler2D _MainTex;\nuniform sampler2D _BlurredFrame;\nuniform highp vec4 _BlendIntensity;\nuniform highp vec4 _BlurAmount;\n",
       ["""void main()
{
    vec2 d = (v_UV - 0.5) * 2.0;
    float edge = dot(d, d);
    vec4 c = mix(texture(_MainTex, v_UV), texture(_BlurredFrame, v_UV), clamp(edge * _BlurAmount.x, 0.0, 1.0));
    o_Color = vec4(c.rgb * clamp(1.0 - edge * _BlendIntensity.x, 0.0, 1.0), c.a);
}
"""])

ABERRATION = """uniform sampler2D _MainTex;
uniform highp vec4 _ChromaticAmount;
uniform highp vec4 _AxialAmount;
uniform highp vec4 _BlurDistanceRange;
uniform highp vec4 _LuminanceFalloff;
""" + LUMA
shader("ImageEffect-ChromaticAberration.shader", "Hidden/ImageEffects/ChromaticAberration",
       "Chromatic aberration: 0 copies into the half-size buffer; 1 shifts red and blue apart towards the\n"
       "edges by _ChromaticAmount; 2 also blurs the shift along the axis by _AxialAmount within\n"
       "_BlurDistanceRange, less on bright pixels by _LuminanceFalloff.",
       ['_MainTex ("", 2D) = "white" { }', '_ChromaticAmount ("", Float) = 0.2', '_AxialAmount ("", Float) = 0.5',
        '_BlurDistanceRange ("", Vector) = (-2.5, 2.5, 0, 0)', '_LuminanceFalloff ("", Float) = 4'],
       ABERRATION,
       [COPY,
        """void main()
{
    vec2 d = v_UV - 0.5;
    vec2 shift = d * dot(d, d) * _ChromaticAmount.x / vec2(textureSize(_MainTex, 0)) * 64.0;
    vec4 c = texture(_MainTex, v_UV);
    o_Color = vec4(texture(_MainTex, v_UV - shift).r, c.g, texture(_MainTex, v_UV + shift).b, c.a);
}
""",
        """void main()
{
    vec2 d = v_UV - 0.5;
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    vec4 c = texture(_MainTex, v_UV);
    float keep = clamp(Luma(c.rgb) * _LuminanceFalloff.x, 0.0, 1.0);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 5; ++i)
    {
        float t = mix(_BlurDistanceRange.x, _BlurDistanceRange.y, float(i) / 4.0);
        vec2 shift = d * dot(d, d) * texel * 64.0 * (_ChromaticAmount.x + _AxialAmount.x * t * (1.0 - keep));
        sum += vec3(texture(_MainTex, v_UV - shift).r, texture(_MainTex, v_UV).g, texture(_MainTex, v_UV + shift).b);
    }
    o_Color = vec4(sum / 5.0, c.a);
}
"""])


def main(arguments):
    if arguments == ["--list"]:
        print(";".join(name for name, _ in SHADERS), end="")
        return 0
    if len(arguments) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    folder = arguments[0]
    os.makedirs(folder, exist_ok=True)
    for name, text in SHADERS:
        path = os.path.join(folder, name)
        if os.path.exists(path):
            with open(path) as existing:
                if existing.read() == text:
                    continue
        with open(path, "w") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
