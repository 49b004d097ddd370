#pragma once
#include <string>

// The falloff the lighting shaders give a point or spot light over the squared distance in units
// of its range (the engine's attenuation curve).
inline float DeferredLightFalloff(float t)
{
    if (t > 1.0f)
        return 0.0f;
    const float a = 1.0f / (1.0f + 25.0f * t);
    return t < 0.64f ? a : a * (1.0f - (t - 0.64f) / 0.36f);
}

// The object passes of both deferred paths in GLSL ES 3: the pre-pass base pass writes the world
// normal, its final pass the texture times the decoded light buffer; the deferred pass writes the
// texture as albedo, no specular colour, the normal and no emission (exp2(-0) for an LDR camera).
inline std::string DeferredObjectPasses()
{
    const std::string vertex = "#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Object2World;\n"
                               "in highp vec4 _glesVertex;\nin highp vec3 _glesNormal;\nin highp vec4 _glesMultiTexCoord0;\n"
                               "out highp vec2 uv;\nout highp vec3 normal;\nout highp vec4 clip;\n"
                               "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; clip = gl_Position; uv = _glesMultiTexCoord0.xy;\n"
                               "normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz); }\n#endif\n";
    const std::string in = "in highp vec2 uv;\nin highp vec3 normal;\nin highp vec4 clip;\n";
    const std::string base = "#version 300 es\n" + vertex + "#ifdef FRAGMENT\nprecision highp float;\n" + in +
                             "out lowp vec4 o;\nvoid main() { o = vec4(normalize(normal) * 0.5 + 0.5, 0.0); }\n#endif\n";
    const std::string final = "#version 300 es\n" + vertex + "#ifdef FRAGMENT\nprecision highp float;\nuniform lowp sampler2D _MainTex;\n"
                              "uniform highp sampler2D _LightBuffer;\n" + in +
                              "out lowp vec4 o;\nvoid main() { highp vec3 light = -log2(texture(_LightBuffer, clip.xy / clip.w * 0.5 + 0.5).rgb);\n"
                              "o = vec4(texture(_MainTex, uv).rgb * light, 1.0); }\n#endif\n";
    const std::string gbuffer = "#version 300 es\n" + vertex + "#ifdef FRAGMENT\nprecision highp float;\nuniform lowp sampler2D _MainTex;\n" + in +
                                "layout(location = 0) out lowp vec4 o0;\nlayout(location = 1) out lowp vec4 o1;\n"
                                "layout(location = 2) out lowp vec4 o2;\nlayout(location = 3) out lowp vec4 o3;\n"
                                "void main() { o0 = vec4(texture(_MainTex, uv).rgb, 1.0); o1 = vec4(0.0); o2 = vec4(normalize(normal) * 0.5 + 0.5, 1.0);\n"
                                "o3 = vec4(1.0); }\n#endif\n";
    // An HDR camera's light buffer starts from no emission at 0.
    std::string gbufferHDR = gbuffer;
    gbufferHDR.replace(gbufferHDR.find("o3 = vec4(1.0);"), 15, "o3 = vec4(0.0);");
    auto pass = [](const char* mode, const std::string& program, const std::string& hdrProgram = std::string()) {
        std::string variants = "SubProgram \"gles3\" { \"!!GLES3" + program + "\" } ";
        if (!hdrProgram.empty())
            variants += "SubProgram \"gles3\" { Keywords { \"ORLEN_HDR_ON\" } \"!!GLES3" + hdrProgram + "\" } ";
        return std::string("Pass { Tags { \"LightMode\" = \"") + mode + "\" } Cull Off Program \"vp\" { " + variants + "} Program \"fp\" { " +
               variants + "} } ";
    };
    return pass("PrePassBase", base) + pass("PrePassFinal", final) + pass("Deferred", gbuffer, gbufferHDR);
}

inline std::string DeferredObjectShaderText()
{
    return "Shader \"Test/DeferredTextured\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { " + DeferredObjectPasses() + "} }";
}

// A shader's text with the deferred passes added to its first sub-shader, before its first pass.
inline std::string WithDeferredObjectPasses(std::string text)
{
    const size_t subShader = text.find("SubShader {");
    const size_t pass = text.find("Pass {", subShader);
    if (subShader == std::string::npos || pass == std::string::npos)
        return text;
    text.insert(pass, DeferredObjectPasses() + "\n    ");
    return text;
}

