#pragma once
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Shell/GLContext.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/Core/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

// The names the test programs use, numbered from 100 in the order first asked for; built-in names
// keep their IDs.
class SequentialTestPropertyNames : public IShaderPropertyNames
{
public:
    int GetPropertyNameID(const char* name) override
    {
        const int builtin = GetBuiltinShaderPropertyNameID(name);
        if (builtin != -1)
            return builtin;
        auto [position, inserted] = m_Names.try_emplace(name, 100 + int(m_Names.size()));
        return position->second;
    }

private:
    std::map<std::string, int> m_Names;
};

// A shell stand-in that answers one rendering API and leaves the current context alone.
class FixedAPIShellGlue : public IGLESShellGlue
{
public:
    explicit FixedAPIShellGlue(int api) : m_API(api) {}
    bool InitGLESContext(int shellAPI) override { requestedAPI = shellAPI; return true; }
    void AcquireContext() override {}
    void ReleaseContext() override {}
    void Present(const GfxDeviceStats&) override { ++presents; }
    bool IsDeviceValid() override { return true; }
    // Reports a loss once after contextLost was set.
    bool HandleDeviceLost(bool& lost) override
    {
        lost = contextLost;
        contextLost = false;
        return true;
    }
    void ReleaseBlitter() override {}
    void ForgetBlitter() override { ++blitterForgotten; }
    int GetSelectedRenderingAPI() override { return m_API; }
    int requestedAPI = 0;
    int presents = 0;
    bool contextLost = false;
    int blitterForgotten = 0;

private:
    int m_API;
};

// A current headless context and an OpenGL ES device created on it for the shell API given.
class GLESDeviceTest : public testing::Test
{
protected:
    // quiet: the creation log (driver strings, extensions) is kept off the test output; level 4
    // asks for the best the shell API gives, any other level is used as it is.
    void StartDevice(int shellAPI, bool quiet = true, int level = 4)
    {
        m_Context.reset(plat::GLContext::Create(shellAPI == 2 ? 2 : 3));
        ASSERT_NE(m_Context, nullptr) << "no headless OpenGL ES context";
        ASSERT_TRUE(m_Context->MakeCurrent());
        gGraphicsCaps.ResetToDefaults();
        EnumTablesGLES::ForgetProcessTables();
        TextureIdMap::Initialize();
        m_Glue = std::make_unique<FixedAPIShellGlue>(shellAPI);
        SetIGLESShellGlue(m_Glue.get());
        {
            std::unique_ptr<LogCapture> creationLog(quiet ? new LogCapture() : nullptr);
            m_Device.reset(static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(level)));
        }
        ASSERT_NE(m_Device, nullptr);
        SetGfxDevice(m_Device.get());
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        m_Device.reset();
        SetIGLESShellGlue(nullptr);
        m_Glue.reset();
        m_Context.reset();
        TextureIdMap::Clear();
        gGraphicsCaps.ResetToDefaults();
        EnumTablesGLES::ForgetProcessTables();
    }
    // The nearest stand-in of a lost context: a new context that shares nothing with the old one
    // becomes current and the old one is destroyed, so every GL name the device holds is dead. The
    // shell then reports the loss.
    void LoseContext()
    {
        std::unique_ptr<plat::GLContext> fresh(plat::GLContext::Create(m_Glue->GetSelectedRenderingAPI() == 2 ? 2 : 3));
        ASSERT_NE(fresh, nullptr);
        ASSERT_TRUE(fresh->MakeCurrent());
        m_Context = std::move(fresh);
        m_Glue->contextLost = true;
    }
    ApiLayerGLES& Api() { return m_Device->GetApi(); }
    GLint GetGLInteger(GLenum name) { return Api().GetInteger(name); }
    // The pixels of a GL texture's level 0, read through a framebuffer of its own.
    std::vector<uint8_t> ReadTexturePixels(GLuint texture, int width, int height)
    {
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0xCD);
        GLuint framebuffer = 0;
        GLES_CALL(Api(), glGenFramebuffers)(1, &framebuffer);
        const GLuint previous = Api().GetFramebufferBinding(0);
        Api().BindFramebuffer(0, framebuffer);
        Api().BindFramebuffer(1, framebuffer);
        GLES_CALL(Api(), glFramebufferTexture2D)(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        GLES_CALL(Api(), glReadPixels)(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        Api().BindFramebuffer(0, previous);
        Api().BindFramebuffer(1, previous);
        GLES_CALL(Api(), glDeleteFramebuffers)(1, &framebuffer);
        return pixels;
    }

    std::unique_ptr<plat::GLContext> m_Context;
    std::unique_ptr<FixedAPIShellGlue> m_Glue;
    struct DeviceDeleter
    {
        void operator()(GfxDeviceGLES* device) const { ORLEN_DELETE(device, kMemGfxDevice); }
    };
    std::unique_ptr<GfxDeviceGLES, DeviceDeleter> m_Device;
};
