#include <gtest/gtest.h>
#include "Platform/Shell/GLContext.h"
#include <cstring>
#include <memory>

namespace
{
using GetStringFunction = const unsigned char* (*)(unsigned int);
constexpr unsigned int kGLVersion = 0x1F02;
}

TEST(PlatformGLContext, ContextsOfBothLevelsBecomeCurrentAndAnswerTheirVersion)
{
    for (int major : {2, 3})
    {
        std::unique_ptr<plat::GLContext> context(plat::GLContext::Create(major));
        ASSERT_NE(context, nullptr) << "no OpenGL ES " << major << " context";
        ASSERT_TRUE(context->MakeCurrent());
        EXPECT_EQ(plat::GetCurrentGLContext(), context->GetNativeContext());
        auto getString = reinterpret_cast<GetStringFunction>(plat::GetGLProcAddress("glGetString"));
        ASSERT_NE(getString, nullptr);
        const char* version = reinterpret_cast<const char*>(getString(kGLVersion));
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(std::strncmp(version, "OpenGL ES ", 10), 0) << version;
        EXPECT_GE(version[10] - '0', major) << version;
        plat::GLContext::ClearCurrent();
        EXPECT_EQ(plat::GetCurrentGLContext(), nullptr);
    }
}

TEST(PlatformGLContext, SharedContextsAreDistinctIdentities)
{
    std::unique_ptr<plat::GLContext> master(plat::GLContext::Create(3));
    ASSERT_NE(master, nullptr);
    std::unique_ptr<plat::GLContext> second(plat::GLContext::Create(3, master.get()));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(master->GetNativeContext(), second->GetNativeContext());
    ASSERT_TRUE(second->MakeCurrent());
    EXPECT_EQ(plat::GetCurrentGLContext(), second->GetNativeContext());
    second.reset(); // destroying the current context leaves none current
    EXPECT_EQ(plat::GetCurrentGLContext(), nullptr);
}
