#pragma once

// The shader texts of the sample data, from the text sources in Shaders/ and the image effects'
// shaders the build generates (the build embeds them): the text of a file by its name
// ("SampleLitTextured.shader"), null for one it lacks.
const char* FindSampleShaderText(const char* fileName);
// Every file name, in the build's order, ending with null.
extern const char* const FindSampleShaderTextNames[];
