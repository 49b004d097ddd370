%{
// The shader-text grammar. Generated into the build tree with bison; see PipeformParser.h.
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Math/SaturatingConversion.h"
#include "Runtime/Shaders/Core/Pipeform/ParserActions.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformLexer.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformTokens.h"

using namespace Pipeform;
using namespace Pipeform::Grammar;

static int pipeformyylex();
static void pipeformyyerror(const char* message);
%}

%define api.prefix {pipeformyy}

%union {
    int intValue;
    float floatValue;
    char* stringValue;
    Pipeform::FloatVal floatVal;
    Pipeform::ColorVal colorVal;
    Pipeform::ParserVector4 vector;
    uint32_t combiner;
    Pipeform::ParserState* state;
    std::vector<Pipeform::ParserProperty>* properties;
    std::vector<std::string>* strings;
    Pipeform::ChannelBindings* bindings;
    ShaderTagMap* tags;
    Pipeform::ParserSubShader* subShader;
    Pipeform::ParserBasePass* pass;
    Pipeform::ParserGrabPass* grabPass;
    std::vector<Pipeform::ParserBasePass*>* passes;
    std::vector<Pipeform::ParserTextureStage>* stages;
    Pipeform::ParserTextureStage* stage;
    Pipeform::ParserProgram* program;
    Pipeform::ParserSubProgram* subProgram;
}

%token SHADER 258
%token PASS 259
%token USEPASS 260
%token GRABPASS 261
%token MATRIX 262
%token MATRIXHALF 263
%token ZTEST 264
%token ALPHATEST 265
%token CULL 266
%token BLEND 267
%token BLENDOP 268
%token COLORMASK 269
%token SEPARATESPECULAR 270
%token COMBINE 271
%token ONE 272
%token LERP 273
%token DOT3 274
%token DOT3RGBA 275
%token SETTEXTURE 276
%token SUBSHADER 277
%token TEXGEN 278
%token LIGHTMAPMODE 279
%token COLOR 280
%token CONSTANTCOLOR 281
%token LIGHTING 282
%token ALPHATOMASK 283
%token MATERIAL 284
%token AMBIENT 285
%token DIFFUSE 286
%token SPECULAR 287
%token EMISSION 288
%token SHININESS 289
%token PROPERTIES 290
%token FLOAT 291
%token RANGE 292
%token VECTOR 293
%token COLORMATERIAL 294
%token ZWRITE 295
%token QUAD 296
%token DOUBLE 297
%token BINDCHANNELS 298
%token BIND 299
%token TAGS 300
%token FOG 301
%token OFFSET 302
%token NAME 303
%token KEYWORDS 304
%token PROGRAM 305
%token CATEGORY 306
%token FALLBACK 307
%token DEPENDENCY 308
%token LOD 309
%token SUBPROGRAM 310
%token CUSTOMEDITOR 311
%token GPUPROGRAMID 312
%token CONSTBUFFER 313
%token BINDCB 314
%token SETBUFFER 315
%token VECTORINT 316
%token SCALARINT 317
%token VECTORBOOL 318
%token SCALARBOOL 319
%token VECTORHALF 320
%token SCALARHALF 321
%token VECTORSHORT 322
%token SCALARSHORT 323
%token DENSITY 324
%token MODE 325
%token ON 326
%token OFF 327
%token STENCIL 328
%token REF 329
%token READMASK 330
%token WRITEMASK 331
%token COMP 332
%token STENCILPASS 333
%token FAIL 334
%token ZFAIL 335
%token COMPFRONT 336
%token PASSFRONT 337
%token FAILFRONT 338
%token ZFAILFRONT 339
%token COMPBACK 340
%token PASSBACK 341
%token FAILBACK 342
%token ZFAILBACK 343
%token <stringValue> IDENTIFIER 344
%token <stringValue> STRING 345
%token <stringValue> BRACKETNAME 346
%token <floatValue> NUMBER 347
%token <intValue> CULL_MODE 348
%token <intValue> BLEND_FACTOR 349
%token <intValue> BLEND_OPERATION 350
%token <intValue> COMPARE_FUNCTION 351
%token <intValue> TEXGEN_MODE 352
%token <intValue> COLOR_MASK_BITS 353
%token <intValue> VERTEX_CHANNEL 354
%token <intValue> FOG_MODE 355
%token <intValue> COMBINE_SOURCE 356
%token <intValue> TEXTURE_DIMENSION 357
%token <intValue> COLOR_MATERIAL_MODE 358
%token <intValue> STENCIL_OPERATION 359

%type <properties> properties_opt property_list
%type <strings> attribute_list keyword_list
%type <bindings> bind_list
%type <tags> tag_list
%type <state> state_commands fog_settings material_settings stencil_settings
%type <subShader> subshader
%type <passes> pass_list
%type <pass> pass
%type <grabPass> grabpass_body
%type <stages> texture_stage_list
%type <stage> texture_stage texture_stage_settings
%type <program> program_body
%type <subProgram> subprogram_body
%type <intValue> texture_property_options combine_source combine_scale combine_operation on_off
%type <combiner> combiner
%type <floatVal> float_value blend_factor_value blend_op_value color_mask_value compare_value stencil_op_value cull_value switch_value
%type <colorVal> color_value
%type <vector> vector_literal

%destructor { ReleaseTokenString($$); } <stringValue>
%destructor { delete $$; } <properties> <strings> <bindings> <tags> <subShader> <pass> <grabPass> <stages> <stage> <subProgram>
%destructor { DeletePassList($$); } <passes>
%destructor { DeleteParserProgram($$); } <program>

%start shader

%%

shader_named
    : %empty { GetParseContext().result->name = std::string($<stringValue>0); }
    ;

properties_done
    : %empty {
        if ($<properties>0 != nullptr)
        {
            GetParseContext().result->properties = std::move(*$<properties>0);
            delete $<properties>0;
            $<properties>0 = nullptr;
        }
    }
    ;

shader
    : SHADER STRING shader_named '{' properties_opt properties_done shader_body '}' { ReleaseTokenString($2); delete $5; }
    ;

shader_body
    : %empty
    | shader_body category
    | shader_body subshader { GetParseContext().result->subShaders.push_back($2); }
    | shader_body fallback_item
    | shader_body custom_editor_item
    ;

category_begin
    : %empty { PushStateCopy(); }
    ;

category
    : CATEGORY '{' category_begin state_commands shader_body '}' { PopState(); }
    ;

subshader_begin
    : %empty { PushStateCopy(); }
    ;

subshader
    : SUBSHADER '{' subshader_begin pass_list '}' { $$ = BuildSubShader($4); PopState(); }
    ;

fallback_item
    : FALLBACK STRING { GetParseContext().result->fallbackName = TakeString($2); }
    | FALLBACK STRING ',' NUMBER { GetParseContext().result->fallbackName = TakeString($2); }
    | FALLBACK OFF { GetParseContext().result->fallbackOff = true; }
    | DEPENDENCY STRING '=' STRING {
        std::string first = TakeString($2);
        GetParseContext().result->dependencies.emplace_back(std::move(first), TakeString($4));
    }
    ;

custom_editor_item
    : CUSTOMEDITOR STRING { GetParseContext().result->customEditor = TakeString($2); }
    ;

pass_list
    : state_commands pass { $$ = new std::vector<ParserBasePass*>(); $$->push_back($2); }
    | pass_list state_commands pass { $$ = $1; $$->push_back($3); }
    ;

pass_begin
    : %empty { PushStateCopy(); ClearProgramSlots(); }
    ;

pass
    : PASS '{' pass_begin state_commands texture_stage_list '}' { $$ = BuildPass($5); PopState(); }
    | GRABPASS '{' grabpass_body '}' { $$ = $3; }
    | USEPASS STRING { $$ = new ParserUsePass(TakeString($2)); }
    ;

grabpass_body
    : %empty { $$ = new ParserGrabPass(); }
    | grabpass_body TAGS '{' tag_list '}' { $$ = $1; AddMissingTags($$->tags, *$4); delete $4; }
    | grabpass_body NAME STRING {
        $$ = $1;
        $$->name = TakeString($3);
        for (char& c : $$->name)
            c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    | grabpass_body STRING { $$ = $1; $$->textureName = TakeString($2); }
    ;

properties_opt
    : %empty { $$ = nullptr; }
    | PROPERTIES '{' property_list '}' { $$ = $3; }
    ;

property_list
    : %empty { $$ = new std::vector<ParserProperty>(); }
    | property_list attribute_list IDENTIFIER '(' STRING ',' COLOR ')' '=' vector_literal {
        $$ = $1; AddProperty($$, $2, $3, $5, ParserProperty::kColor, $10.v);
    }
    | property_list attribute_list IDENTIFIER '(' STRING ',' FLOAT ')' '=' vector_literal {
        $$ = $1; AddProperty($$, $2, $3, $5, ParserProperty::kVector, $10.v);
    }
    | property_list attribute_list IDENTIFIER '(' STRING ',' VECTOR ')' '=' vector_literal {
        $$ = $1; AddProperty($$, $2, $3, $5, ParserProperty::kVector, $10.v);
    }
    | property_list attribute_list IDENTIFIER '(' STRING ',' FLOAT ')' '=' NUMBER {
        const float value[4] = {$10, 0.0f, 0.0f, 0.0f};
        $$ = $1; AddProperty($$, $2, $3, $5, ParserProperty::kFloat, value);
    }
    | property_list attribute_list IDENTIFIER '(' STRING ',' RANGE '(' NUMBER ',' NUMBER ')' ')' '=' NUMBER {
        const float value[4] = {$15, $9, $11, 0.0f};
        $$ = $1; AddProperty($$, $2, $3, $5, ParserProperty::kRange, value);
    }
    | property_list attribute_list IDENTIFIER '(' STRING ',' TEXTURE_DIMENSION ')' '=' STRING {
        $$ = $1; AddTextureProperty($$, $2, $3, $5, $7, $10);
    }
    | property_list attribute_list IDENTIFIER '(' STRING ',' TEXTURE_DIMENSION ')' '=' STRING '{' texture_property_options '}' {
        $$ = $1; AddTextureProperty($$, $2, $3, $5, $7, $10);
    }
    ;

attribute_list
    : %empty { $$ = new std::vector<std::string>(); }
    | attribute_list BRACKETNAME { $$ = $1; $$->push_back(TakeString($2)); }
    ;

bind_list
    : BIND STRING ',' VERTEX_CHANNEL { $$ = new ChannelBindings(); BindValidated(*$$, $2, $4); }
    | bind_list BIND STRING ',' VERTEX_CHANNEL { $$ = $1; BindValidated(*$$, $3, $5); }
    ;

tag_list
    : %empty { $$ = new ShaderTagMap(); }
    | tag_list IDENTIFIER '=' IDENTIFIER { $$ = $1; AddTag(*$$, $2, $4); }
    | tag_list STRING '=' STRING { $$ = $1; AddTag(*$$, $2, $4); }
    ;

state_commands
    : %empty { $$ = &TopState(); }
    | state_commands LOD NUMBER { $$ = $1; $$->lod = SaturatingTruncateToInt($3); }
    | state_commands NAME STRING {
        $$ = $1;
        $$->name = TakeString($3);
        for (char& c : $$->name)
            c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    | state_commands TAGS '{' tag_list '}' { $$ = $1; AddMissingTags($$->tags, *$4); delete $4; }
    | state_commands BINDCHANNELS '{' bind_list '}' { $$ = $1; MergeBindings(*$$, *$4); delete $4; }
    | state_commands MATERIAL '{' material_settings '}' {
        $$ = $1;
        $$->ambient = $4->ambient; $$->diffuse = $4->diffuse; $$->specular = $4->specular;
        $$->emission = $4->emission; $$->shininess = $4->shininess;
        PopState();
    }
    | state_commands FOG '{' fog_settings '}' {
        $$ = $1;
        $$->fogColor = $4->fogColor; $$->fogMode = $4->fogMode; $$->fogStart = $4->fogStart;
        $$->fogEnd = $4->fogEnd; $$->fogDensity = $4->fogDensity;
        PopState();
    }
    | state_commands COLOR color_value { $$ = $1; $$->constantColor = $3; }
    | state_commands LIGHTING on_off { $$ = $1; $$->lighting = $3 != 0; }
    | state_commands ALPHATOMASK switch_value { $$ = $1; $$->alphaToMask = $3; }
    | state_commands ZTEST compare_value { $$ = $1; $$->zTest = $3; }
    | state_commands ZTEST ON { $$ = $1; $$->zTest = FloatVal::Constant(4.0f); }
    | state_commands ZTEST OFF { $$ = $1; $$->zTest = FloatVal::Constant(0.0f); }
    | state_commands ZWRITE switch_value { $$ = $1; $$->zWrite = $3; }
    | state_commands COLORMATERIAL COLOR_MATERIAL_MODE { $$ = $1; $$->colorMaterialMode = $3; }
    | state_commands COLORMASK color_mask_value { $$ = $1; $$->colorMask = $3; }
    | state_commands ALPHATEST compare_value float_value {
        $$ = $1; $$->alphaTestFunction = SaturatingTruncateToInt($3.val); $$->alphaTestReference = $4;
    }
    | state_commands ALPHATEST ON float_value { $$ = $1; $$->alphaTestFunction = 4; $$->alphaTestReference = $4; }
    | state_commands ALPHATEST OFF { $$ = $1; $$->alphaTestFunction = 0; }
    | state_commands CULL cull_value { $$ = $1; $$->cullMode = $3; }
    | state_commands CULL OFF { $$ = $1; $$->cullMode = FloatVal::Constant(0.0f); }
    | state_commands BLEND blend_factor_value blend_factor_value ',' blend_factor_value blend_factor_value {
        $$ = $1; $$->blendSource = $3; $$->blendDestination = $4; $$->alphaBlendSource = $6; $$->alphaBlendDestination = $7;
    }
    | state_commands BLEND blend_factor_value blend_factor_value {
        $$ = $1; $$->blendSource = $3; $$->blendDestination = $4; $$->alphaBlendSource = $3; $$->alphaBlendDestination = $4;
    }
    | state_commands BLEND OFF {
        $$ = $1;
        $$->blendSource = $$->alphaBlendSource = FloatVal::Constant(1.0f);
        $$->blendDestination = $$->alphaBlendDestination = FloatVal::Constant(0.0f);
    }
    | state_commands BLENDOP blend_op_value ',' blend_op_value { $$ = $1; $$->blendOperation = $3; $$->alphaBlendOperation = $5; }
    | state_commands BLENDOP blend_op_value { $$ = $1; $$->blendOperation = $3; $$->alphaBlendOperation = $3; }
    | state_commands STENCIL '{' stencil_settings '}' {
        $$ = $1;
        ParserState& s = *$4;
        $$->stencilPass = s.stencilPass; $$->stencilFail = s.stencilFail; $$->stencilZFail = s.stencilZFail; $$->stencilComp = s.stencilComp;
        $$->stencilPassFront = s.stencilPassFront; $$->stencilFailFront = s.stencilFailFront;
        $$->stencilZFailFront = s.stencilZFailFront; $$->stencilCompFront = s.stencilCompFront;
        $$->stencilPassBack = s.stencilPassBack; $$->stencilFailBack = s.stencilFailBack;
        $$->stencilZFailBack = s.stencilZFailBack; $$->stencilCompBack = s.stencilCompBack;
        $$->stencilReadMask = s.stencilReadMask; $$->stencilWriteMask = s.stencilWriteMask; $$->stencilRef = s.stencilRef;
        PopState();
    }
    | state_commands SEPARATESPECULAR on_off { $$ = $1; $$->separateSpecular = $3 != 0; }
    | state_commands OFFSET float_value ',' float_value { $$ = $1; $$->offsetFactor = $3; $$->offsetUnits = $5; }
    | state_commands GPUPROGRAMID NUMBER { $$ = $1; $$->gpuProgramID = SaturatingTruncateToInt($3); }
    | state_commands PROGRAM STRING '{' program_body '}' { $$ = $1; StoreProgram($3, $5); }
    ;

fog_settings
    : %empty { $$ = &PushStateCopy(); }
    | fog_settings COLOR color_value { $$ = $1; $$->fogColor = $3; }
    | fog_settings MODE FOG_MODE { $$ = $1; $$->fogMode = $3; }
    | fog_settings DENSITY float_value { $$ = $1; $$->fogDensity = $3; }
    | fog_settings RANGE float_value ',' float_value { $$ = $1; $$->fogStart = $3; $$->fogEnd = $5; }
    ;

material_settings
    : %empty { $$ = &PushStateCopy(); }
    | material_settings AMBIENT color_value { $$ = $1; $$->ambient = $3; }
    | material_settings DIFFUSE color_value { $$ = $1; $$->diffuse = $3; }
    | material_settings SPECULAR color_value { $$ = $1; $$->specular = $3; }
    | material_settings EMISSION color_value { $$ = $1; $$->emission = $3; }
    | material_settings SHININESS float_value { $$ = $1; $$->shininess = $3; }
    ;

stencil_settings
    : %empty { $$ = &PushStateCopy(); }
    | stencil_settings REF float_value { $$ = $1; $$->stencilRef = $3; }
    | stencil_settings READMASK float_value { $$ = $1; $$->stencilReadMask = $3; }
    | stencil_settings WRITEMASK float_value { $$ = $1; $$->stencilWriteMask = $3; }
    | stencil_settings COMP compare_value { $$ = $1; $$->stencilComp = $3; }
    | stencil_settings COMPFRONT compare_value { $$ = $1; $$->stencilCompFront = $3; }
    | stencil_settings COMPBACK compare_value { $$ = $1; $$->stencilCompBack = $3; }
    | stencil_settings STENCILPASS stencil_op_value { $$ = $1; $$->stencilPass = $3; }
    | stencil_settings FAIL stencil_op_value { $$ = $1; $$->stencilFail = $3; }
    | stencil_settings ZFAIL stencil_op_value { $$ = $1; $$->stencilZFail = $3; }
    | stencil_settings PASSFRONT stencil_op_value { $$ = $1; $$->stencilPassFront = $3; }
    | stencil_settings FAILFRONT stencil_op_value { $$ = $1; $$->stencilFailFront = $3; }
    | stencil_settings ZFAILFRONT stencil_op_value { $$ = $1; $$->stencilZFailFront = $3; }
    | stencil_settings PASSBACK stencil_op_value { $$ = $1; $$->stencilPassBack = $3; }
    | stencil_settings FAILBACK stencil_op_value { $$ = $1; $$->stencilFailBack = $3; }
    | stencil_settings ZFAILBACK stencil_op_value { $$ = $1; $$->stencilZFailBack = $3; }
    ;

texture_stage_list
    : %empty { $$ = new std::vector<ParserTextureStage>(); }
    | texture_stage_list texture_stage { $$ = $1; $$->push_back(*$2); delete $2; }
    ;

texture_stage
    : SETTEXTURE BRACKETNAME { $$ = new ParserTextureStage(); $$->property = TakePropertyName($2); }
    | SETTEXTURE BRACKETNAME '{' texture_stage_settings '}' { $$ = $4; $$->property = TakePropertyName($2); }
    ;

texture_stage_settings
    : %empty { $$ = new ParserTextureStage(); }
    | texture_stage_settings CONSTANTCOLOR color_value { $$ = $1; $$->constantColor = $3; $$->hasConstantColor = true; }
    | texture_stage_settings COMBINE combiner { $$ = $1; $$->colorCombiner = $3; $$->alphaCombiner = $3; }
    | texture_stage_settings COMBINE combiner ',' combiner {
        $$ = $1; $$->colorCombiner = $3; $$->alphaCombiner = $5 | (1u << 2) | (1u << 18);
    }
    | texture_stage_settings MATRIX BRACKETNAME {
        $$ = $1;
        const std::string name = TakeString($3);
        if (name == "orlen_LightmapMatrix")
            $$->usesLightmapMatrix = true;
        else
            WarnTextureMatrix(name.c_str());
    }
    ;

program_body
    : %empty { $$ = new ParserProgram(); }
    | program_body SUBPROGRAM STRING '{' subprogram_filter subprogram_body '}' {
        $$ = $1; ReleaseTokenString($3); EndSubProgram($$, $6);
    }
    | program_body SUBPROGRAM '{' subprogram_body '}' { $$ = $1; EndSubProgram($$, $4); }
    ;

subprogram_filter
    : %empty { FilterSubProgram($<stringValue>-1); }
    ;

subprogram_body
    : %empty { $$ = BeginSubProgram(); }
    | subprogram_body STRING { $$ = $1; std::string text = TakeString($2); if ($$ != nullptr) $$->programText = std::move(text); }
    | subprogram_body BIND STRING VERTEX_CHANNEL {
        $$ = $1; std::string source = TakeString($3);
        if ($$ != nullptr) $$->channels.Bind(GetSourceChannelForName(source.c_str()), $4);
    }
    | subprogram_body FLOAT NUMBER BRACKETNAME { $$ = $1; AddValueParameter($$, 0, $3, $4, 1); }
    | subprogram_body VECTOR NUMBER BRACKETNAME { $$ = $1; AddValueParameter($$, 0, $3, $4, 4); }
    | subprogram_body VECTOR NUMBER BRACKETNAME NUMBER { $$ = $1; AddValueParameter($$, 0, $3, $4, SaturatingTruncateToInt($5)); }
    | subprogram_body SCALARINT NUMBER BRACKETNAME { $$ = $1; AddValueParameter($$, 1, $3, $4, 1); }
    | subprogram_body VECTORINT NUMBER BRACKETNAME NUMBER { $$ = $1; AddValueParameter($$, 1, $3, $4, SaturatingTruncateToInt($5)); }
    | subprogram_body SCALARBOOL NUMBER BRACKETNAME { $$ = $1; AddValueParameter($$, 2, $3, $4, 1); }
    | subprogram_body VECTORBOOL NUMBER BRACKETNAME NUMBER { $$ = $1; AddValueParameter($$, 2, $3, $4, SaturatingTruncateToInt($5)); }
    | subprogram_body SCALARHALF NUMBER BRACKETNAME { $$ = $1; AddValueParameter($$, 3, $3, $4, 1); }
    | subprogram_body VECTORHALF NUMBER BRACKETNAME NUMBER { $$ = $1; AddValueParameter($$, 3, $3, $4, SaturatingTruncateToInt($5)); }
    | subprogram_body SCALARSHORT NUMBER BRACKETNAME { $$ = $1; AddValueParameter($$, 4, $3, $4, 1); }
    | subprogram_body VECTORSHORT NUMBER BRACKETNAME NUMBER { $$ = $1; AddValueParameter($$, 4, $3, $4, SaturatingTruncateToInt($5)); }
    | subprogram_body MATRIX NUMBER BRACKETNAME { $$ = $1; AddMatrixParameter($$, 0, $3, $4, 4); }
    | subprogram_body MATRIX NUMBER BRACKETNAME NUMBER { $$ = $1; AddMatrixParameter($$, 0, $3, $4, SaturatingTruncateToInt($5)); }
    | subprogram_body MATRIXHALF NUMBER BRACKETNAME { $$ = $1; AddMatrixParameter($$, 3, $3, $4, 4); }
    | subprogram_body MATRIXHALF NUMBER BRACKETNAME NUMBER { $$ = $1; AddMatrixParameter($$, 3, $3, $4, SaturatingTruncateToInt($5)); }
    | subprogram_body SETTEXTURE NUMBER BRACKETNAME TEXTURE_DIMENSION {
        $$ = $1; AddTextureParameter($$, SaturatingTruncateToInt($3), $4, $5, SaturatingTruncateToInt($3));
    }
    | subprogram_body SETTEXTURE NUMBER BRACKETNAME TEXTURE_DIMENSION NUMBER {
        $$ = $1; AddTextureParameter($$, SaturatingTruncateToInt($3), $4, $5, SaturatingTruncateToInt($6));
    }
    | subprogram_body SETTEXTURE BRACKETNAME TEXTURE_DIMENSION {
        $$ = $1;
        const int next = $$ != nullptr ? static_cast<int>($$->textureParams.size()) : 0;
        AddTextureParameter($$, next, $3, $4, next);
    }
    | subprogram_body KEYWORDS '{' keyword_list '}' { $$ = $1; SetSubProgramKeywords($$, $4); }
    | subprogram_body CONSTBUFFER STRING NUMBER { $$ = $1; AddConstantBuffer($$, $3, $4); }
    | subprogram_body BINDCB STRING NUMBER { $$ = $1; AddConstantBufferBinding($$, $3, $4); }
    | subprogram_body SETBUFFER NUMBER BRACKETNAME { $$ = $1; AddBufferParameter($$, $3, $4); }
    ;

keyword_list
    : %empty { $$ = new std::vector<std::string>(); }
    | keyword_list STRING { $$ = $1; $$->push_back(TakeString($2)); }
    ;

texture_property_options
    : %empty { $$ = 5; }
    | texture_property_options TEXTURE_DIMENSION { $$ = $2; }
    | texture_property_options TEXGEN TEXGEN_MODE { $$ = $1; Warn("Fixed function TexGen used; it doesn't do anything now"); }
    | texture_property_options MATRIX BRACKETNAME { $$ = $1; const std::string name = TakeString($3); WarnTextureMatrix(name.c_str()); }
    | texture_property_options LIGHTMAPMODE { $$ = $1; }
    ;

combiner
    : combine_source combine_operation combine_source combine_scale { $$ = CombinerWord($4, $1, $2, $3); }
    | combine_source combine_scale { $$ = CombinerWord($2, $1, 0, 0); }
    | combine_source '*' combine_source combine_scale { $$ = CombinerWord($4, $1, 1, $3); }
    | combine_source '*' combine_source '+' combine_source combine_scale { $$ = CombinerWord($6, $1, 160 + $5, $3); }
    | combine_source '*' combine_source '+' '-' combine_source combine_scale {
        Warn("Support for SetTexture combiner *+- has been removed"); $$ = CombinerWord($7, $1, 160 + $6, $3);
    }
    | combine_source '*' combine_source '-' combine_source combine_scale {
        Warn("Support for SetTexture combiner *- has been removed"); $$ = CombinerWord($6, $1, 160 + $5, $3);
    }
    ;

combine_source
    : ONE '-' COMBINE_SOURCE { $$ = $3 | 8; }
    | COMBINE_SOURCE { $$ = $1; }
    ;

combine_scale
    : %empty { $$ = 1; }
    | DOUBLE { $$ = 2; }
    | QUAD { $$ = 4; }
    ;

combine_operation
    : '+' { $$ = 2; }
    | '+' '-' { Warn("Support for SetTexture combiner +- has been removed"); $$ = 2; }
    | '-' { $$ = 4; }
    | DOT3 { Warn("Support for SetTexture combiner dot3 has been removed"); $$ = 2; }
    | DOT3RGBA { Warn("Support for SetTexture combiner dot3rgba has been removed"); $$ = 2; }
    | LERP '(' COMBINE_SOURCE ')' { $$ = 128 + $3; }
    ;

float_value
    : NUMBER { $$ = FloatVal::Constant($1); }
    | BRACKETNAME { $$ = FloatVal::Property(TakePropertyName($1)); }
    ;

blend_factor_value
    : BRACKETNAME { $$ = FloatVal::Property(TakePropertyName($1)); }
    | BLEND_FACTOR { $$ = FloatVal::Constant(static_cast<float>($1)); }
    ;

blend_op_value
    : BRACKETNAME { $$ = FloatVal::Property(TakePropertyName($1)); }
    | BLEND_OPERATION { $$ = FloatVal::Constant(static_cast<float>($1)); }
    ;

color_mask_value
    : BRACKETNAME { $$ = FloatVal::Property(TakePropertyName($1)); }
    | COLOR_MASK_BITS { $$ = FloatVal::Constant(static_cast<float>($1)); }
    | OFF { $$ = FloatVal::Constant(0.0f); }
    ;

compare_value
    : BRACKETNAME { $$ = FloatVal::Property(TakePropertyName($1)); }
    | COMPARE_FUNCTION { $$ = FloatVal::Constant(static_cast<float>($1)); }
    ;

stencil_op_value
    : BRACKETNAME { $$ = FloatVal::Property(TakePropertyName($1)); }
    | STENCIL_OPERATION { $$ = FloatVal::Constant(static_cast<float>($1)); }
    ;

cull_value
    : BRACKETNAME { $$ = FloatVal::Property(TakePropertyName($1)); }
    | CULL_MODE { $$ = FloatVal::Constant(static_cast<float>($1)); }
    ;

switch_value
    : BRACKETNAME { $$ = FloatVal::Property(TakePropertyName($1)); }
    | ON { $$ = FloatVal::Constant(1.0f); }
    | OFF { $$ = FloatVal::Constant(0.0f); }
    ;

on_off
    : ON { $$ = 1; }
    | OFF { $$ = 0; }
    ;

color_value
    : '(' float_value ',' float_value ',' float_value ',' float_value ')' { $$ = {$2, $4, $6, $8, -1, ""}; }
    | '(' float_value ',' float_value ',' float_value ')' { $$ = {$2, $4, $6, FloatVal::Constant(1.0f), -1, ""}; }
    | BRACKETNAME { $$ = ColorOfProperty($1); }
    ;

vector_literal
    : '(' NUMBER ',' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = {{$2, $4, $6, $8}}; }
    | '(' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = {{$2, $4, $6, 1.0f}}; }
    ;

%%

static int pipeformyylex()
{
    const int token = Pipeform::NextToken();
    const Pipeform::TokenValue& value = Pipeform::GetTokenValue();
    switch (token)
    {
        case kToken_IDENTIFIER:
        case kToken_STRING:
        case kToken_BRACKETNAME: pipeformyylval.stringValue = value.stringValue; break;
        case kToken_NUMBER: pipeformyylval.floatValue = value.floatValue; break;
        default: pipeformyylval.intValue = value.intValue; break;
    }
    return token;
}

static void pipeformyyerror(const char* message) { Pipeform::ReportParseError(message); }

// The grammar's token numbers are the scanner's.
#define PIPEFORM_CHECK_TOKEN(name, code) static_assert(name == code && kToken_##name == code);
PIPEFORM_TOKENS(PIPEFORM_CHECK_TOKEN)
#undef PIPEFORM_CHECK_TOKEN

#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"

namespace Pipeform
{
int Parse() { return pipeformyyparse(); }

PipeformGrammarShape GetPipeformGrammarShape() { return {YYNTOKENS, YYNNTS, YYNRULES, YYNSTATES, YYINITDEPTH, YYMAXDEPTH}; }

}

const char* GetPipeformTokenName(int code)
{
    switch (code)
    {
#define PIPEFORM_TOKEN_NAME(name, number) case number: return #name;
        PIPEFORM_TOKENS(PIPEFORM_TOKEN_NAME)
#undef PIPEFORM_TOKEN_NAME
        default: return nullptr;
    }
}
