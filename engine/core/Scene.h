#pragma once
/// Scenes own their root objects. Only single-mode loads exist: a load replaces every loaded
/// scene, and only objects marked persistent (kept in the world's persistent set) survive.
/// Scenes are C++ builders registered by name (see SceneRegistry).

#include "engine/core/Handle.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;
class World;

class Scene {
public:
    Scene(World& world, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    World& GetWorld() const { return world_; }
    int RootCount() const { return static_cast<int>(roots_.size()); }
    Object* Root(int index) const;
    /// Root objects, live ones only, in order.
    std::vector<Object*> Roots() const;
    /// First root object with this name.
    Object* FindRoot(std::string_view name) const;

private:
    friend class Object;
    friend class World;

    World& world_;
    std::string name_;
    std::vector<std::unique_ptr<Object>> roots_;
};

/// Builds a scene's content into a fresh scene. Runs inside a creation batch, so the hooks of
/// everything it creates run after the whole scene exists.
using SceneBuilder = std::function<void(Scene&)>;

/// The process-wide table of scene builders by name.
class SceneRegistry {
public:
    static void Register(const std::string& name, SceneBuilder builder);
    static bool Contains(const std::string& name);
    static const SceneBuilder* Find(const std::string& name);

private:
    static std::map<std::string, SceneBuilder>& Table();
};

} // namespace Engine
