#pragma once

class ApiLayerGLES;

// The GL debug-message output of a layer. The capabilities never ask for it on this system, so
// Init runs only when a device turns hasDebugOutput on.
class DebugOutputGLES
{
public:
    explicit DebugOutputGLES(ApiLayerGLES& api) : m_Api(api) {}
    void Init();
    // An application marker, when debug output is on.
    void InsertMessage(const char* text);
    bool IsInitialized() const { return m_Initialized; }

    // Handed to GL as the callback's user pointer.
    struct CallbackRecord
    {
        const char* firstText = nullptr;
        const char* secondText = nullptr;
        long number = 0;
    };

private:
    ApiLayerGLES& m_Api;
    CallbackRecord m_Record;
    bool m_Initialized = false;
};
