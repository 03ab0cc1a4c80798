#pragma once
/// A headless world with a render system on the null backend, and helpers that build the
/// smallest scenes the render tests need.

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "tests/support/HeadlessWorld.h"

#include <memory>
#include <string>

namespace Halvex::Tests {

class NullRenderWorld : public HeadlessWorld {
protected:
    NullRenderWorld() { render_ = Engine::RenderSystem::Create(World(), Engine::RenderSystemOptions{}); }
    void TearDown() override {
        render_.reset();
        HeadlessWorld::TearDown();
    }

    Engine::RenderSystem& Render() { return *render_; }
    Engine::NullRenderBackend& Null() { return dynamic_cast<Engine::NullRenderBackend&>(render_->Backend()); }

    static std::shared_ptr<Engine::Mesh> CubeMesh() {
        Engine::MeshBuilder b("cube");
        b.AddBox(Engine::Vector3(0.0f), Engine::Vector3(1.0f));
        return b.Build();
    }

    /// An object with a unit cube drawn with `material` (a new lit one when null).
    Engine::Object& MakeCube(const std::string& name, std::shared_ptr<Engine::Material> material = nullptr) {
        Engine::Object& o = Make(name);
        if (!material) {
            material = Engine::Material::Create("Halvex/Lit", name);
        }
        o.AddComponent<Engine::MeshRenderer>(CubeMesh(), material);
        return o;
    }

    Engine::Camera& MakeCamera(const std::string& name, const Engine::Vector3& position,
                               const Engine::Vector3& lookAt) {
        Engine::Object& o = Make(name);
        o.GetTransform().SetPosition(position);
        o.GetTransform().LookAt(lookAt);
        return o.AddComponent<Engine::Camera>();
    }

private:
    std::unique_ptr<Engine::RenderSystem> render_;
};

} // namespace Halvex::Tests
