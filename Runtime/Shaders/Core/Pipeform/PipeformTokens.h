/*
 * Holds the token list once, as an X-macro, so that each expansion takes names and numbers from
 * the same rows. PIPEFORM_TOKENS pastes its rows without separators, so the macro passed in has to
 * supply its own commas or semicolons. The codes run without gaps from 258 to 359, above the
 * values of single characters, so a named token and a character never share a code.
 */
#pragma once

// The token codes of shader text: characters stand for themselves, 0 ends the input and the named
// tokens are numbered from 258 (the parser's grammar declares the same numbers).
#define PIPEFORM_TOKENS(X) \
    X(SHADER, 258) \
    X(PASS, 259) \
    X(USEPASS, 260) \
    X(GRABPASS, 261) \
    X(MATRIX, 262) \
    X(MATRIXHALF, 263) \
    X(ZTEST, 264) \
    X(ALPHATEST, 265) \
    X(CULL, 266) \
    X(BLEND, 267) \
    X(BLENDOP, 268) \
    X(COLORMASK, 269) \
    X(SEPARATESPECULAR, 270) \
    X(COMBINE, 271) \
    X(ONE, 272) \
    X(LERP, 273) \
    X(DOT3, 274) \
    X(DOT3RGBA, 275) \
    X(SETTEXTURE, 276) \
    X(SUBSHADER, 277) \
    X(TEXGEN, 278) \
    X(LIGHTMAPMODE, 279) \
    X(COLOR, 280) \
    X(CONSTANTCOLOR, 281) \
    X(LIGHTING, 282) \
    X(ALPHATOMASK, 283) \
    X(MATERIAL, 284) \
    X(AMBIENT, 285) \
    X(DIFFUSE, 286) \
    X(SPECULAR, 287) \
    X(EMISSION, 288) \
    X(SHININESS, 289) \
    X(PROPERTIES, 290) \
    X(FLOAT, 291) \
    X(RANGE, 292) \
    X(VECTOR, 293) \
    X(COLORMATERIAL, 294) \
    X(ZWRITE, 295) \
    X(QUAD, 296) \
    X(DOUBLE, 297) \
    X(BINDCHANNELS, 298) \
    X(BIND, 299) \
    X(TAGS, 300) \
    X(FOG, 301) \
    X(OFFSET, 302) \
    X(NAME, 303) \
    X(KEYWORDS, 304) \
    X(PROGRAM, 305) \
    X(CATEGORY, 306) \
    X(FALLBACK, 307) \
    X(DEPENDENCY, 308) \
    X(LOD, 309) \
    X(SUBPROGRAM, 310) \
    X(CUSTOMEDITOR, 311) \
    X(GPUPROGRAMID, 312) \
    X(CONSTBUFFER, 313) \
    X(BINDCB, 314) \
    X(SETBUFFER, 315) \
    X(VECTORINT, 316) \
    X(SCALARINT, 317) \
    X(VECTORBOOL, 318) \
    X(SCALARBOOL, 319) \
    X(VECTORHALF, 320) \
    X(SCALARHALF, 321) \
    X(VECTORSHORT, 322) \
    X(SCALARSHORT, 323) \
    X(DENSITY, 324) \
    X(MODE, 325) \
    X(ON, 326) \
    X(OFF, 327) \
    X(STENCIL, 328) \
    X(REF, 329) \
    X(READMASK, 330) \
    X(WRITEMASK, 331) \
    X(COMP, 332) \
    X(STENCILPASS, 333) \
    X(FAIL, 334) \
    X(ZFAIL, 335) \
    X(COMPFRONT, 336) \
    X(PASSFRONT, 337) \
    X(FAILFRONT, 338) \
    X(ZFAILFRONT, 339) \
    X(COMPBACK, 340) \
    X(PASSBACK, 341) \
    X(FAILBACK, 342) \
    X(ZFAILBACK, 343) \
    X(IDENTIFIER, 344) \
    X(STRING, 345) \
    X(BRACKETNAME, 346) \
    X(NUMBER, 347) \
    X(CULL_MODE, 348) \
    X(BLEND_FACTOR, 349) \
    X(BLEND_OPERATION, 350) \
    X(COMPARE_FUNCTION, 351) \
    X(TEXGEN_MODE, 352) \
    X(COLOR_MASK_BITS, 353) \
    X(VERTEX_CHANNEL, 354) \
    X(FOG_MODE, 355) \
    X(COMBINE_SOURCE, 356) \
    X(TEXTURE_DIMENSION, 357) \
    X(COLOR_MATERIAL_MODE, 358) \
    X(STENCIL_OPERATION, 359)

// Unscoped, so a constant converts to the plain int code that the scanner returns.
enum PipeformToken
{
// The name is an operand of ##, so the preprocessor pastes it unexpanded: a macro called ON or
// FLOAT in another header does not alter kToken_ON or kToken_FLOAT.
#define PIPEFORM_TOKEN_ENUM(name, code) kToken_##name = code,
    PIPEFORM_TOKENS(PIPEFORM_TOKEN_ENUM)
#undef PIPEFORM_TOKEN_ENUM
};

// Both bounds are inclusive: 359 - 258 + 1 = 102 named tokens. They are written by hand, so a row
// appended to the list also needs the last bound moved.
inline constexpr int kPipeformFirstNamedToken = 258;
inline constexpr int kPipeformLastNamedToken = 359;

// The name of a named token ("SHADER" ...), or null.
const char* GetPipeformTokenName(int code);
