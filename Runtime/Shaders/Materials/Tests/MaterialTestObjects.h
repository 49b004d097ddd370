#pragma once
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"

// The objects a materials test makes, with the error shader it installs. Released newest first
// once the shaders waiting for the error shader are settled, before the device goes away.
class MaterialTestObjects
{
protected:
    Shader* MakeShader(const std::string& text)
    {
        Shader* shader = static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
        m_Objects.push_back(shader);
        shader->SetTextAndParse(text);
        return shader;
    }
    Orlen::Material* MakeMaterial(Shader* shader) { return Keep(Orlen::Material::CreateMaterial(shader, 0)); }
    template<class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    void InstallErrorShader(const std::string& text)
    {
        m_ErrorShader = MakeShader(text);
        Shader::SetErrorShader(m_ErrorShader);
    }
    void ReleaseObjects()
    {
        Shader::FinalizePendingShaders();
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObject(*it);
        m_Objects.clear();
        Shader::DeleteErrorShaderData();
        Shader::SetErrorShader(nullptr);
    }

    Shader* m_ErrorShader = nullptr;
    std::vector<Object*> m_Objects;
};
