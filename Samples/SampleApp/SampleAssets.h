#pragma once
#include <cstdint>
#include <vector>

class AudioClip;
class Mesh;
class Shader;
class LightProbes;
class Sprite;
class Texture2D;

// The sample data's assets, made from code (the writer's process needs the engine's classes, not
// a graphics device). Each is a fresh object owned by the caller (DestroyObject).

// "Cube": a unit cube around the origin, 24 vertices (four per face, each with the face's normal
// and the texture's corners as UVs) and 12 triangles, each wound so that the cross product of its
// edges (b - a) x (c - a) points along the face's normal.
Mesh* MakeSampleCubeMesh();
// "Skinned Cube": the cube with its upper corners (y above 0) on bone 1 and the others on bone 0,
// both with identity bind poses, its bones named "Bone0" and "Bone1".
Mesh* MakeSampleSkinnedCubeMesh();

// "Checker": the 256 x 256 RGBA32 checker of SampleScene with its full mip chain.
Texture2D* MakeSampleCheckerTexture();
// The baked-lighting scene's one-texel lightmap of SampleScene::kLightmapColor.
Texture2D* MakeSampleLightmap();
// The baked-lighting scene's light probes (SampleScene's probe positions and light) with their
// cells tetrahedralised by the content builder; null when that fails.
LightProbes* MakeSampleLightProbes();

// "Checker Sprite": the whole texture as a square sprite of the size in units, its pivot in the
// middle (a quad of two triangles).
Sprite* MakeSampleSprite(Texture2D& texture, float sizeInUnits);

// The shader of the embedded text source of that file name (the sample's own, else the engine's
// built-in one), parsed; null (after printing why) when the text is missing or does not parse.
Shader* MakeSampleShader(const char* fileName);

// A WAV file of a sine tone: 16-bit mono PCM at the rate, its peak sample value given.
std::vector<uint8_t> MakeToneWav(int frequency, float seconds, int rate, int16_t peak);
// A clip of such a file of `size` bytes at `offset` in the resource file (named as stored),
// decompressed when it loads.
AudioClip* MakeToneClip(const char* name, int rate, float seconds, const char* resource, uint64_t offset, uint64_t size);

// The WAV file of SampleScene's tone.
std::vector<uint8_t> MakeSampleToneWav();

// "Tone": a clip of the tone file of that many bytes (SampleScene::kToneResource), decompressed
// when it loads.
AudioClip* MakeSampleToneClip(uint64_t resourceSize);
