#pragma once
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Graphics/Meshes/Mesh.h"

// The GLSL of a forward base pass: a texture lit by the main light's N·L, in both OpenGL ES kinds.
inline std::string ForwardBaseProgram(bool es3)
{
    const char* vertexES3 =
        "#version 300 es\nuniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Object2World;\nuniform highp vec4 _WorldSpaceLightPos0;\n"
        "uniform lowp vec4 _LightColor0;\nin highp vec4 _glesVertex;\nin highp vec3 _glesNormal;\nin highp vec4 _glesMultiTexCoord0;\n"
        "out highp vec2 uv;\nout lowp vec3 diffuse;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);\n"
        "diffuse = _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)); uv = _glesMultiTexCoord0.xy; }\n";
    const char* fragmentES3 =
        "#version 300 es\nprecision mediump float;\nuniform lowp sampler2D _MainTex;\nin highp vec2 uv;\nin lowp vec3 diffuse;\nout lowp vec4 o;\n"
        "void main() { o = vec4(texture(_MainTex, uv).rgb * diffuse, 1.0); }\n";
    const char* vertexES2 =
        "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Object2World;\nuniform highp vec4 _WorldSpaceLightPos0;\n"
        "uniform lowp vec4 _LightColor0;\nattribute highp vec4 _glesVertex;\nattribute highp vec3 _glesNormal;\nattribute highp vec4 _glesMultiTexCoord0;\n"
        "varying highp vec2 uv;\nvarying lowp vec3 diffuse;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);\n"
        "diffuse = _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)); uv = _glesMultiTexCoord0.xy; }\n";
    const char* fragmentES2 =
        "precision mediump float;\nuniform lowp sampler2D _MainTex;\nvarying highp vec2 uv;\nvarying lowp vec3 diffuse;\n"
        "void main() { gl_FragColor = vec4(texture2D(_MainTex, uv).rgb * diffuse, 1.0); }\n";
    return std::string(es3 ? "!!GLES3" : "!!GLES") + "#ifdef VERTEX\n" + (es3 ? vertexES3 : vertexES2) + "#endif\n#ifdef FRAGMENT\n" +
           (es3 ? fragmentES3 : fragmentES2) + "#endif\n";
}

// A Pipeform shader with one forward base pass holding both program kinds, the newer first.
inline std::string ForwardBaseShaderText()
{
    std::string stages;
    for (const char* stage : {"vp", "fp"})
        stages += std::string("Program \"") + stage + "\" { SubProgram \"gles3\" { \"" + ForwardBaseProgram(true) + "\" } SubProgram \"gles\" { \"" +
                  ForwardBaseProgram(false) + "\" } } ";
    return "Shader \"Test/ForwardTextured\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { Tags { \"LightMode\" = "
           "\"ForwardBase\" } Cull Off " + stages + "} } }";
}

// A unit cube around the origin: 24 vertices with face normals and each face's texture coordinates
// running from (0, 0) at its lower left to (1, 1), as seen from outside; two triangles a face.
inline void BuildTexturedCube(std::vector<Vector3f>& positions, std::vector<Vector3f>& normals, std::vector<Vector2f>& uvs,
                              std::vector<uint32_t>& triangles)
{
    struct Face
    {
        Vector3f normal, right, up;
    };
    const Face faces[6] = {
        {Vector3f(0, 0, -1), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},  {Vector3f(0, 0, 1), Vector3f(-1, 0, 0), Vector3f(0, 1, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0)},   {Vector3f(-1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0)},
        {Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)},   {Vector3f(0, -1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, -1)},
    };
    for (const Face& face : faces)
    {
        const uint32_t base = static_cast<uint32_t>(positions.size());
        const Vector2f corners[4] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)};
        for (const Vector2f& corner : corners)
        {
            positions.push_back(face.normal * 0.5f + face.right * (corner.x - 0.5f) + face.up * (corner.y - 0.5f));
            normals.push_back(face.normal);
            uvs.push_back(corner);
        }
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

// Counter-clockwise seen from outside, or with the engine's winding (clockwise), which the lit
// passes' back-face culling keeps.
inline void FillTexturedCube(Mesh& mesh, bool clockwise = false)
{
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    std::vector<uint32_t> triangles;
    BuildTexturedCube(positions, normals, uvs, triangles);
    if (clockwise)
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
            std::swap(triangles[i + 1], triangles[i + 2]);
    mesh.SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
    mesh.SetNormals(normals.data(), static_cast<uint32_t>(normals.size()));
    mesh.SetUVs(0, uvs.data(), static_cast<uint32_t>(uvs.size()));
    mesh.SetTriangles(triangles.data(), static_cast<uint32_t>(triangles.size()), 0);
}

// The cube scaled to enclose the unit sphere (every face 1 from the centre), wound like the engine's
// meshes: a point light's volume where the built-in meshes are not loaded.
inline void FillLightVolumeBox(Mesh& mesh)
{
    FillTexturedCube(mesh, true);
    std::vector<Vector3f> positions(mesh.GetVertexCount());
    mesh.ExtractVertices(positions.data());
    for (Vector3f& p : positions)
        p = p * 2.0f;
    mesh.SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
}
