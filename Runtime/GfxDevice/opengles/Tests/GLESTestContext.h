#pragma once
#include <gtest/gtest.h>
#include <memory>
#include "Platform/Shell/GLContext.h"
#include "Runtime/GfxDevice/opengles/ApiLayerGLES.h"

// A current headless Mesa context of one ES version and a layer initialised on it; the
// capabilities are back to their defaults afterwards.
class GLESContextTest : public testing::Test
{
protected:
    void StartLayer(int esMajorVersion, int level)
    {
        m_Context.reset(plat::GLContext::Create(esMajorVersion));
        ASSERT_NE(m_Context, nullptr) << "no headless OpenGL ES context";
        ASSERT_TRUE(m_Context->MakeCurrent());
        gGraphicsCaps.ResetToDefaults();
        // The process keeps the first layer's tables; each test's layer builds its own from its own
        // capabilities, whichever level the test before started.
        EnumTablesGLES::ForgetProcessTables();
        m_Api = std::make_unique<ApiLayerGLES>();
        m_Api->Init(gGraphicsCaps, level);
    }
    void TearDown() override
    {
        m_Api.reset();
        m_Context.reset();
        gGraphicsCaps.ResetToDefaults();
        EnumTablesGLES::ForgetProcessTables();
    }
    GLint GetGLInteger(GLenum name) const
    {
        GLint value = 0;
        GLES_CALL(*m_Api, glGetIntegerv)(name, &value);
        return value;
    }
    bool IsGLEnabled(GLenum capability) const { return GLES_CALL(*m_Api, glIsEnabled)(capability) == GL_TRUE; }

    std::unique_ptr<plat::GLContext> m_Context;
    std::unique_ptr<ApiLayerGLES> m_Api;
};
