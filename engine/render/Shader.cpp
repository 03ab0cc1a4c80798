/*
 * Keeps one process-wide table of shaders by name and answers lookups in it. The first call that
 * needs the table fills it from the built-in descriptions, and `Register` adds to the same table,
 * so a built-in name is already taken by then. Entries are never replaced or removed.
 */
#include "engine/render/Shader.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <map>

namespace Engine {

namespace Detail {
std::vector<ShaderDesc> BuiltinShaderDescs();
} // namespace Detail

namespace {

std::map<std::string, std::shared_ptr<const Shader>, std::less<>>& Table() {
    static std::map<std::string, std::shared_ptr<const Shader>, std::less<>> table = [] {
        std::map<std::string, std::shared_ptr<const Shader>, std::less<>> t;
        for (ShaderDesc& d : Detail::BuiltinShaderDescs()) {
            // Copied before `d` is moved into the shader, which would take the name with it.
            std::string name = d.name;
            t.emplace(std::move(name), std::make_shared<const Shader>(std::move(d)));
        }
        return t;
    }();
    return table;
}

} // namespace

Shader::Shader(ShaderDesc desc) : desc_(std::move(desc)), id_(Detail::GpuResources::NewId()) {}

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    auto& t = Table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second;
}

bool Shader::Register(ShaderDesc desc) {
    auto& t = Table();
    // The check comes before the shader is built, so a refused description uses up no resource id.
    if (desc.name.empty() || t.count(desc.name) != 0) {
        Log::Error("[Shader] A shader called \"{0}\" exists already (or the name is empty)", desc.name);
        return false;
    }
    std::string name = desc.name;
    t.emplace(std::move(name), std::make_shared<const Shader>(std::move(desc)));
    return true;
}

// The pointer leads into this shader's own description and lives no longer than the shader. Names
// compare exactly, case included.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    for (const ShaderProperty& p : desc_.properties) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

bool Shader::DeclaresKeyword(std::string_view keyword) const {
    return std::find(desc_.keywords.begin(), desc_.keywords.end(), keyword) != desc_.keywords.end();
}

} // namespace Engine
