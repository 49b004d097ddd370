#pragma once
// The graphics-device interface: every virtual operation of GfxDevice, in the order of its virtual
// table, which every device keeps (the destructor comes first, in its own two slots).
//
//   ORLEN_GFX_DEVICE_OPERATIONS(X) calls X(kind, result, name, (parameters), (arguments)) per operation:
//   kind PURE: the base has no body, every device supplies one;
//   kind BASE: the base has a body, complete or a default a device may override.
//
// Rules for every operation: arguments are checked by the device and problems reported through the
// engine log, never by throwing; creation operations answer null on failure; what a create
// operation answers the caller owns through the matching delete or destroy operation, except the
// render-state objects, which the device owns and caches. Device memory uses the label GfxDevice.
// Threads: the current device (GetGfxDevice) is called from the main thread only. A separate real
// device, once published by SetRealGfxDevice, is called only from the render thread it recorded
// (IsRealGfxDeviceThread); the main thread never calls it directly.
// Rectangles are (x, y, width, height) in pixels, matrices 4x4 column-major.

#define ORLEN_GFX_DEVICE_OPERATIONS(X) \
    /* state reset and frame-independent settings */ \
    X(BASE, void, InvalidateState, (), ()) \
    X(BASE, void, BeforePluginEvent, (), ()) \
    X(BASE, void, AfterPluginEvent, (), ()) \
    X(BASE, int, GetDeviceLevel, (), ()) \
    X(BASE, void, SetDeviceSetting, (int setting), (setting)) \
    X(PURE, void, Clear, (uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil), (clearFlags, color, depth, stencil)) \
    X(BASE, void, SetInvertProjectionMatrix, (bool enable), (enable)) \
    X(BASE, void, BlendBarrier, (), ()) \
    /* render-state objects */ \
    X(PURE, DeviceBlendState*, CreateBlendState, (const GfxBlendState& state), (state)) \
    X(PURE, DeviceDepthState*, CreateDepthState, (const GfxDepthState& state), (state)) \
    X(PURE, DeviceStencilState*, CreateStencilState, (const GfxStencilState& state), (state)) \
    X(PURE, DeviceRasterState*, CreateRasterState, (const GfxRasterState& state), (state)) \
    X(PURE, void, SetBlendState, (const DeviceBlendState* state), (state)) \
    X(PURE, void, SetRasterState, (const DeviceRasterState* state), (state)) \
    X(PURE, void, SetDepthState, (const DeviceDepthState* state), (state)) \
    X(PURE, void, SetStencilState, (const DeviceStencilState* state, int stencilRef), (state, stencilRef)) \
    X(BASE, void, SetStencilRefBits, (int bits), (bits)) \
    X(PURE, void, SetSRGBWrite, (bool enable), (enable)) \
    X(PURE, bool, GetSRGBWrite, (), ()) \
    X(PURE, void, SetRevertBackfacing, (bool enable), (enable)) \
    X(PURE, void, SetForceCullMode, (int cullMode), (cullMode)) \
    X(PURE, void, SetWireframe, (bool enable), (enable)) \
    X(PURE, bool, GetWireframe, (), ()) \
    /* matrices and built-in parameters */ \
    X(BASE, void, SetWorldMatrixAndType, (const Matrix4x4f& matrix, uint32_t transformType), (matrix, transformType)) \
    X(PURE, void, SetWorldMatrix, (const Matrix4x4f& matrix), (matrix)) \
    X(PURE, void, SetViewMatrix, (const Matrix4x4f& matrix), (matrix)) \
    X(PURE, void, SetProjectionMatrix, (const Matrix4x4f& matrix), (matrix)) \
    X(PURE, const Matrix4x4f&, GetWorldViewMatrix, (), ()) \
    X(PURE, const Matrix4x4f&, GetWorldMatrix, (), ()) \
    X(PURE, const Matrix4x4f&, GetViewMatrix, (), ()) \
    X(PURE, const Matrix4x4f&, GetProjectionMatrix, (), ()) \
    X(PURE, const Matrix4x4f&, GetDeviceProjectionMatrix, (), ()) \
    X(BASE, void, CalculateDeviceProjectionMatrix, (Matrix4x4f& matrix, bool usesOpenGLConventions, bool invertY), (matrix, usesOpenGLConventions, invertY)) \
    X(BASE, void, SetLODFade, (float fade), (fade)) \
    X(PURE, void, SetMirroredTransform, (bool mirrored), (mirrored)) \
    /* viewport, scissor, textures and GPU programs */ \
    X(PURE, void, SetViewport, (const RectInt& rect), (rect)) \
    X(PURE, RectInt, GetViewport, (), ()) \
    X(PURE, void, SetScissorRect, (const RectInt& rect), (rect)) \
    X(PURE, void, DisableScissor, (), ()) \
    X(PURE, bool, IsScissorEnabled, (), ()) \
    X(PURE, RectInt, GetScissorRect, (), ()) \
    X(PURE, void, SetTextures, (int stage, int count, const GfxTextureBinding* bindings), (stage, count, bindings)) \
    X(PURE, void, SetTextureParams, (TextureID texture, int dimension, int filterMode, int wrapMode, int anisoLevel, bool hasMipMap, int colorSpace, float mipBias), (texture, dimension, filterMode, wrapMode, anisoLevel, hasMipMap, colorSpace, mipBias)) \
    X(PURE, void, SetShaderProperties, (const ShaderPropertySheet& properties), (properties)) \
    X(BASE, GpuProgram*, CreateGpuProgram, (const std::string& source, CreateGpuProgramOutput& output), (source, output)) \
    X(PURE, void, SetShadersMainThread, (const ShaderStagePrograms& programs, const ShaderPropertySheet* localProperties, const ShaderPropertySheet* globalProperties), (programs, localProperties, globalProperties)) \
    X(PURE, bool, IsShaderActive, (int stage), (stage)) \
    X(PURE, void, DestroySubProgram, (SubProgram* subProgram), (subProgram)) \
    X(BASE, void, DestroyGpuProgram, (GpuProgram* program), (program)) \
    X(BASE, void, RegisterConstantBuffer, (int nameID, int size), (nameID, size)) \
    /* buffers, vertex declarations and draws */ \
    X(BASE, IndexBuffer*, CreateIndexBuffer, (), ()) \
    X(BASE, void, UpdateIndexBuffer, (IndexBuffer* buffer, uint32_t usage, uint32_t updateMode, size_t size, const void* data, uint32_t flags), (buffer, usage, updateMode, size, data, flags)) \
    X(BASE, void*, BeginIndexBufferWrite, (IndexBuffer* buffer, size_t offset, size_t size), (buffer, offset, size)) \
    X(BASE, void, EndIndexBufferWrite, (IndexBuffer* buffer, size_t bytesWritten), (buffer, bytesWritten)) \
    X(BASE, void, DeleteIndexBuffer, (IndexBuffer* buffer), (buffer)) \
    X(BASE, VertexBuffer*, CreateVertexBuffer, (), ()) \
    X(BASE, void, UpdateVertexBuffer, (VertexBuffer* buffer, uint32_t usage, uint32_t updateMode, size_t size, const void* data, uint32_t flags), (buffer, usage, updateMode, size, data, flags)) \
    X(BASE, void*, BeginVertexBufferWrite, (VertexBuffer* buffer, size_t offset, size_t size), (buffer, offset, size)) \
    X(BASE, void, EndVertexBufferWrite, (VertexBuffer* buffer, size_t bytesWritten), (buffer, bytesWritten)) \
    X(BASE, void, DeleteVertexBuffer, (VertexBuffer* buffer), (buffer)) \
    X(BASE, VertexDeclaration*, GetVertexDeclaration, (const ChannelInfo* channels), (channels)) \
    X(BASE, void, DrawBuffers, (IndexBuffer* indexBuffer, const VertexStreamSource* vertexStreams, int streamCount, const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* vertexDeclaration, const ChannelBindingMap* channels), (indexBuffer, vertexStreams, streamCount, ranges, rangeCount, vertexDeclaration, channels)) \
    /* geometry jobs, batching and statistics */ \
    X(BASE, void, ScheduleGeometryJobs, (GeometryJobFunction jobFunction, const GeometryJobInstruction* instructions, int count, bool useRealBuffer), (jobFunction, instructions, count, useRealBuffer)) \
    X(BASE, void, ScheduleDynamicVBOGeometryJobs, (GeometryJobFunction jobFunction, const GeometryJobInstruction* instructions, int count, int primitiveType, DynamicVBOChunkHandle* chunk), (jobFunction, instructions, count, primitiveType, chunk)) \
    X(BASE, void, WaitGeometryJob, (GeometryJobFence fence), (fence)) \
    X(BASE, void, WaitAllGeometryJobs, (), ()) \
    X(BASE, void, AddBatchStats, (int primitives, int vertices, int objects), (primitives, vertices, objects)) \
    X(BASE, void, BeginDynamicBatching, (const ChannelBindingMap* channels, uint32_t channelMask, uint32_t stride, VertexDeclaration* vertexDeclaration, size_t vertexCapacity, size_t indexCapacity, int primitiveType), (channels, channelMask, stride, vertexDeclaration, vertexCapacity, indexCapacity, primitiveType)) \
    X(BASE, void, DynamicBatchMesh, (const Matrix4x4f& matrix, const void* vertexData, uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, uint32_t transformFlags), (matrix, vertexData, firstVertex, vertexCount, indices, indexCount, transformFlags)) \
    X(BASE, void, EndDynamicBatching, (uint32_t transformType), (transformType)) \
    X(BASE, void, DynamicBatchMeshList, (const Matrix4x4f& matrix, const void* vertexData, const DrawBuffersRange* subMeshes, int count, uint32_t vertexCount, uint32_t indexCount), (matrix, vertexData, subMeshes, count, vertexCount, indexCount)) \
    X(BASE, void, DynamicBatchRawGeometry, (const Matrix4x4f& matrix, const void* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, uint32_t color), (matrix, vertices, vertexCount, indices, indexCount, color)) \
    X(BASE, void, AddDynamicBatchStats, (int primitives, int vertices, int objects), (primitives, vertices, objects)) \
    X(BASE, void, AddSetPassStat, (), ()) \
    /* shared data and GPU skinning */ \
    X(BASE, void, ReleaseSharedMeshData, (ThreadSharedObject* data), (data)) \
    X(BASE, void, ReleaseSharedTextureData, (ThreadSharedObject* data), (data)) \
    X(BASE, void, ReleaseSharedObject, (ThreadSharedObject* object), (object)) \
    X(BASE, GpuSkinPoseBuffer*, CreateSkinPoseBuffer, (), ()) \
    X(BASE, void, DeleteSkinPoseBuffer, (GpuSkinPoseBuffer* poseBuffer), (poseBuffer)) \
    X(BASE, void, UpdateSkinPoseBuffer, (GpuSkinPoseBuffer* poseBuffer, const Matrix4x4f* boneMatrices, int boneCount), (poseBuffer, boneMatrices, boneCount)) \
    X(BASE, void, SkinOnGPU, (VertexBuffer* sourceBuffer, const GpuSkinData* skinData, GpuSkinPoseBuffer* poseBuffer, VertexBuffer* destinationBuffer), (sourceBuffer, skinData, poseBuffer, destinationBuffer)) \
    /* render targets and surfaces */ \
    X(PURE, void, SetRenderTargets, (const RenderTargetSetup& setup), (setup)) \
    X(PURE, RenderSurfaceBase*, CreateRenderColorSurface, (TextureID texture, int width, int height, int samples, int depth, int dimension, int format, uint32_t createFlags), (texture, width, height, samples, depth, dimension, format, createFlags)) \
    X(PURE, RenderSurfaceBase*, CreateRenderDepthSurface, (TextureID texture, int width, int height, int samples, int dimension, int depthFormat, uint32_t createFlags), (texture, width, height, samples, dimension, depthFormat, createFlags)) \
    X(PURE, void, DestroyRenderSurface, (RenderSurfaceBase*& surface), (surface)) \
    X(PURE, void, ResolveColorSurface, (RenderSurfaceBase* source, RenderSurfaceBase* destination), (source, destination)) \
    X(BASE, void, ResolveDepthIntoTexture, (RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface), (colorSurface, depthSurface)) \
    X(PURE, void, DiscardContents, (RenderSurfaceBase* surface), (surface)) \
    X(BASE, void, ResetActiveRenderTargetFlags, (), ()) \
    X(BASE, void, ResetRenderSurfaceFlags, (RenderSurfaceBase* surface), (surface)) \
    X(PURE, RenderSurfaceBase*, GetActiveRenderColorSurface, (int index), (index)) \
    X(PURE, RenderSurfaceBase*, GetActiveRenderDepthSurface, (), ()) \
    X(PURE, int, GetActiveRenderTargetCount, (), ()) \
    X(BASE, int, GetActiveRenderSurfaceWidth, (), ()) \
    X(BASE, int, GetActiveRenderSurfaceHeight, (), ()) \
    X(BASE, RenderSurfaceBase*, GetBackBufferColorSurface, (), ()) \
    X(BASE, RenderSurfaceBase*, GetBackBufferDepthSurface, (), ()) \
    X(BASE, void, SetBackBufferColorSurface, (RenderSurfaceBase* surface), (surface)) \
    X(BASE, void, SetBackBufferDepthSurface, (RenderSurfaceBase* surface), (surface)) \
    X(PURE, RenderSurfaceBase*, AllocRenderSurface, (bool colorSurface), (colorSurface)) \
    X(PURE, void, CopyRenderSurfaceDesc, (RenderSurfaceBase* destination, const RenderSurfaceBase* source), (destination, source)) \
    X(PURE, void, DeallocRenderSurface, (RenderSurfaceBase* surface), (surface)) \
    X(BASE, bool, SupportsRenderTextureSize, (int width, int height), (width, height)) \
    X(PURE, void, SetRenderSurfaceHint, (RenderSurfaceBase* surface, int mode, int value), (surface, mode, value)) \
    /* textures */ \
    X(BASE, TextureID, CreateTextureID, (), ()) \
    X(BASE, void, FreeTextureID, (TextureID texture), (texture)) \
    X(BASE, void, RegisterNativeTexture, (TextureID texture, intptr_t nativeTexture), (texture, nativeTexture)) \
    X(BASE, void, UnregisterNativeTexture, (TextureID texture), (texture)) \
    X(PURE, void, UploadTexture2D, (TextureID texture, int dimension, const uint8_t* data, size_t dataSize, int width, int height, int format, int mipCount, uint32_t uploadFlags, int usageMode, int colorSpace), (texture, dimension, data, dataSize, width, height, format, mipCount, uploadFlags, usageMode, colorSpace)) \
    X(PURE, void, UploadTextureSubData2D, (TextureID texture, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y, int width, int height, int format, int colorSpace), (texture, data, dataSize, mipLevel, x, y, width, height, format, colorSpace)) \
    X(PURE, void, UploadTextureCube, (TextureID texture, const uint8_t* data, size_t dataSize, int faceSize, int mipCount, int format, uint32_t uploadFlags, int colorSpace), (texture, data, dataSize, faceSize, mipCount, format, uploadFlags, colorSpace)) \
    X(PURE, void, UploadTexture3D, (TextureID texture, const uint8_t* data, size_t dataSize, int width, int height, int depth, int format, int mipCount, uint32_t uploadFlags), (texture, data, dataSize, width, height, depth, format, mipCount, uploadFlags)) \
    X(PURE, void, DeleteTexture, (TextureID texture), (texture)) \
    X(BASE, GfxIntPair, ReservedTextureQuery, (int a, int b, int c, int d, int e, int f), (a, b, c, d, e, f)) \
    X(BASE, void, ReservedTextureUpload, (int a, int b, int c, int d, int e, int f, const void* data, size_t dataSize), (a, b, c, d, e, f, data, dataSize)) \
    /* frame control, validity, fences and contexts */ \
    X(PURE, bool, PresentsAtEndOfFrame, (), ()) \
    X(PURE, void, BeginFrame, (), ()) \
    X(PURE, void, EndFrame, (), ()) \
    X(PURE, void, PresentFrame, (), ()) \
    X(BASE, void, PresentFrameWithParams, (const GfxPresentParams& params), (params)) \
    X(BASE, void, DynamicVBOFrameEnd, (), ()) \
    X(PURE, bool, IsValidState, (), ()) \
    X(BASE, bool, HandleInvalidState, (), ()) \
    X(BASE, void, ReservedDeviceHook, (), ()) \
    X(PURE, void, FinishRendering, (), ()) \
    X(BASE, uint32_t, InsertCPUFence, (), ()) \
    X(BASE, uint32_t, GetNextCPUFence, (), ()) \
    X(BASE, void, WaitOnCPUFence, (uint32_t fence), (fence)) \
    X(BASE, void, AcquireContext, (), ()) \
    X(BASE, void, ReleaseContext, (), ()) \
    /* immediate mode */ \
    X(BASE, void, DrawImmediateShape, (int shape, float x, float y, float z, float size), (shape, x, y, z, size)) \
    X(BASE, void, ImmediateVertex, (float x, float y, float z), (x, y, z)) \
    X(BASE, void, ImmediateNormal, (float x, float y, float z), (x, y, z)) \
    X(BASE, void, ImmediateColor, (float r, float g, float b, float a), (r, g, b, a)) \
    X(BASE, void, ImmediateTexCoordAll, (float x, float y, float z), (x, y, z)) \
    X(BASE, void, ImmediateTexCoord, (int unit, float x, float y, float z), (unit, x, y, z)) \
    X(BASE, void, ImmediateBegin, (int primitiveType, const ChannelBindingMap* channels), (primitiveType, channels)) \
    X(BASE, void, ImmediateEnd, (), ()) \
    /* read-back, per-draw hooks and statistics */ \
    X(PURE, bool, ReadPixelsRGBA32, (int x, int y, int width, int height, uint8_t* destination), (x, y, width, height, destination)) \
    X(PURE, bool, ReadbackImage, (ImageReference& image, int x, int y, int width, int height, int destinationX, int destinationY), (image, x, y, width, height, destinationX, destinationY)) \
    X(PURE, void, GrabIntoRenderTexture, (RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface, int x, int y, int width, int height), (colorSurface, depthSurface, x, y, width, height)) \
    X(PURE, void, BeforeDrawCall, (), ()) \
    X(BASE, void, ReservedDrawHook, (), ()) \
    X(BASE, void, ReinitializeContext, (intptr_t context), (context)) \
    X(BASE, void, ResetFrameStats, (), ()) \
    X(BASE, void, BeginFrameStats, (), ()) \
    X(BASE, void, EndFrameStats, (), ()) \
    X(BASE, void, SaveFrameStats, (), ()) \
    X(BASE, void, RestoreFrameStats, (), ()) \
    X(BASE, void, SynchronizeFrameStats, (), ()) \
    X(BASE, void, SetGlobalDepthBias, (float bias, float slopeBias), (bias, slopeBias)) \
    /* debug names, context restoration, formats and native access */ \
    X(BASE, void, SetTextureName, (TextureID texture, const char* name), (texture, name)) \
    X(BASE, void, SetRenderSurfaceName, (RenderSurfaceBase* surface, const char* name), (surface, name)) \
    X(BASE, void, SetVertexBufferName, (VertexBuffer* buffer, const char* name), (buffer, name)) \
    X(BASE, void, SetIndexBufferName, (IndexBuffer* buffer, const char* name), (buffer, name)) \
    X(BASE, void, SetGpuProgramName, (GpuProgram* program, const char* name), (program, name)) \
    X(PURE, void, RestoreAfterContextLoss, (), ()) \
    X(BASE, void, FlushCommands, (), ()) \
    X(BASE, int, GetDefaultRenderTextureFormat, (), ()) \
    X(BASE, int, GetDefaultHDRRenderTextureFormat, (), ()) \
    X(BASE, void*, GetNativeDevice, (), ()) \
    X(BASE, void*, GetNativeTexturePointer, (TextureID texture), (texture)) \
    X(BASE, void, IssuePluginEvent, (int eventID), (eventID)) \
    X(BASE, void, IssuePluginEventWithCallback, (GfxPluginEventCallback callback, int userData), (callback, userData)) \
    /* compute and random-write targets */ \
    X(BASE, ComputeBufferID, CreateComputeBufferID, (), ()) \
    X(BASE, void, FreeComputeBufferID, (ComputeBufferID buffer), (buffer)) \
    X(BASE, void, SetComputeBufferData, (ComputeBufferID buffer, const void* data, size_t size), (buffer, data, size)) \
    X(BASE, void, GetComputeBufferData, (ComputeBufferID buffer, void* destination, size_t size), (buffer, destination, size)) \
    X(BASE, void, CopyComputeBufferCount, (ComputeBufferID source, ComputeBufferID destination, uint32_t destinationOffset), (source, destination, destinationOffset)) \
    X(BASE, void, SetRandomWriteTargetTexture, (int index, TextureID texture), (index, texture)) \
    X(BASE, void, SetRandomWriteTargetBuffer, (int index, ComputeBufferID buffer), (index, buffer)) \
    X(BASE, void, ClearRandomWriteTargets, (), ()) \
    X(BASE, bool, HasRandomWriteTargets, (), ()) \
    X(BASE, ComputeProgramHandle, CompileComputeShader, (const char* source, size_t sourceLength), (source, sourceLength)) \
    X(BASE, void, DestroyComputeProgram, (ComputeProgramHandle& program), (program)) \
    X(BASE, void, ResolveComputeProgramResources, (ComputeProgramHandle program, ComputeProgramResources* resources, ComputeConstantBufferList* constantBuffers, ComputeUniformList* uniforms, bool update), (program, resources, constantBuffers, uniforms, update)) \
    X(BASE, void, CreateComputeConstantBuffers, (int count, const uint32_t* sizes, ConstantBufferHandle* handles), (count, sizes, handles)) \
    X(BASE, void, DestroyComputeConstantBuffers, (int count, ConstantBufferHandle* handles), (count, handles)) \
    X(BASE, void, CreateComputeBuffer, (ComputeBufferID buffer, size_t count, size_t stride, uint32_t flags), (buffer, count, stride, flags)) \
    X(BASE, void, DestroyComputeBuffer, (ComputeBufferID buffer), (buffer)) \
    X(BASE, void, SetComputeUniform, (ComputeProgramHandle program, const ComputeUniform& uniform, size_t size, const void* data), (program, uniform, size, data)) \
    X(BASE, void, UpdateComputeConstantBuffers, (int count, ConstantBufferHandle* handles, uint32_t dirtyMask, size_t dataSize, const uint8_t* data, const uint32_t* sizes, const uint32_t* offsets, const int32_t* bindings), (count, handles, dirtyMask, dataSize, data, sizes, offsets, bindings)) \
    X(BASE, void, UpdateComputeResources, (int textureCount, const ComputeTextureBinding* textures, int readBufferCount, const ComputeBufferBinding* readBuffers, int targetCount, const ComputeBufferBinding* targets), (textureCount, textures, readBufferCount, readBuffers, targetCount, targets)) \
    X(BASE, void, ReservedComputeCall, (void** handle), (handle)) \
    X(BASE, void, DispatchComputeProgram, (ComputeProgramHandle program, int groupsX, int groupsY, int groupsZ), (program, groupsX, groupsY, groupsZ)) \
    X(BASE, void, DrawNullGeometry, (int primitiveType, int vertexCount, int instanceCount), (primitiveType, vertexCount, instanceCount)) \
    X(BASE, void, DrawNullGeometryIndirect, (int primitiveType, ComputeBufferID argumentBuffer, uint32_t argumentOffset), (primitiveType, argumentBuffer, argumentOffset)) \
    /* stereo and virtual-reality hooks, dynamic vertex buffer */ \
    X(BASE, void, SetStereoTarget, (int eye), (eye)) \
    X(BASE, void, NotifyVRModuleA, (int value), (value)) \
    X(BASE, void, NotifyVRModuleB, (int value), (value)) \
    X(BASE, void, NotifyVRModuleC, (int value), (value)) \
    X(BASE, bool, ReservedCapabilityQuery, (), ()) \
    X(BASE, uint64_t, GetFrameResourceKey, (), ()) \
    X(BASE, void*, ReservedPointerQuery, (), ()) \
    X(BASE, int, ForwardStereoCameraValue, (int value), (value)) \
    X(PURE, DynamicVBO*, CreateDynamicVBO, (), ())
