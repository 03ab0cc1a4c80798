#include "engine/gui/GuiSystem.h"

#include "engine/core/Object.h"
#include "engine/core/StableSort.h"
#include "engine/core/World.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/GlyphAtlas.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace Engine::Gui::Detail {

namespace {

std::unordered_map<const World*, GuiSystem*>& Registry() {
    static std::unordered_map<const World*, GuiSystem*> registry;
    return registry;
}

/// Worlds told that nothing reads their draw lists before their UI was made (by address: the
/// one who says so says it again, read, before the world goes).
std::unordered_map<const World*, bool>& PendingListsRead() {
    static std::unordered_map<const World*, bool> pending;
    return pending;
}

int Depth(const Object& o) {
    int d = 0;
    for (const Object* p = o.Parent(); p != nullptr; p = p->Parent()) {
        ++d;
    }
    return d;
}

} // namespace

GuiSystem::GuiSystem(World& world) : world_(world) {
    Engine::Detail::SetUiDrawSource(&world_, this);
    if (auto it = PendingListsRead().find(&world_); it != PendingListsRead().end()) {
        listsRead_ = it->second;
        PendingListsRead().erase(it);
    }
}

void GuiSystem::SetListsRead(World& world, bool read) {
    if (GuiSystem* system = Find(world)) {
        system->listsRead_ = read;
    } else if (!read) {
        PendingListsRead()[&world] = false;
    } else {
        PendingListsRead().erase(&world);
    }
}

GuiSystem::~GuiSystem() {
    Engine::Detail::SetUiDrawSource(&world_, nullptr);
    auto it = Registry().find(&world_);
    if (it != Registry().end() && it->second == this) {
        Registry().erase(it);
    }
}

GuiSystem& GuiSystem::For(World& world) {
    if (GuiSystem* found = Find(world)) {
        return *found;
    }
    // The stage hook owns the system, so it goes with the world's hooks, after every canvas.
    auto system = std::make_shared<GuiSystem>(world);
    Registry()[&world] = system.get();
    world.AddStageHook(World::Stage::UILayout, [system] { system->Step(); });
    return *system;
}

GuiSystem* GuiSystem::Find(const World& world) {
    auto it = Registry().find(&world);
    return it != Registry().end() ? it->second : nullptr;
}

void GuiSystem::Add(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
        orderStale_ = true;
    }
}

void GuiSystem::Remove(Canvas& canvas) {
    auto it = std::find(canvases_.begin(), canvases_.end(), &canvas);
    if (it != canvases_.end()) {
        canvases_.erase(it);
        orderStale_ = true;
    }
}

void GuiSystem::Step() {
    const int w = Screen::Width();
    const int h = Screen::Height();
    if (orderStale_) {
        // Outer canvases first, so a nested canvas lays out in its parent's new rect.
        // The engine's stable sort takes no heap memory (a canvas switched on in play re-sorts).
        Engine::StableSort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
            return Depth(a->GetObject()) < Depth(b->GetObject());
        });
        orderStale_ = false;
    }
    // By index: a layout callback could enable or disable a canvas. A canvas that grew a glyph
    // page leaves the ones built before it with stale uvs: they build again before anything
    // draws.
    std::uint64_t generation = 0;
    do {
        generation = GlyphAtlas::Generation();
        for (size_t i = 0; i < canvases_.size(); ++i) {
            canvases_[i]->Update(w, h, listsRead_);
        }
    } while (generation != GlyphAtlas::Generation());
}

void GuiSystem::CollectDrawLists(int screenWidth, int screenHeight, std::vector<const UiDrawList*>& out) {
    order_.clear();
    if (!listsRead_) {
        return;
    }
    for (Canvas* c : canvases_) {
        if (c->GetRenderMode() == RenderMode::ScreenSpaceCamera) {
            Camera* cam = c->WorldCamera();
            if (cam != nullptr && !cam->IsEnabledInTree()) {
                continue;
            }
        }
        if (c->GetRenderMode() == RenderMode::WorldSpace) {
            Camera* cam = c->WorldCamera() != nullptr ? c->WorldCamera() : Camera::Main();
            if (cam == nullptr || !cam->IsEnabledInTree()) {
                continue;
            }
        }
        order_.push_back(c);
    }
    // A total order (creation ids are unique), so the plain sort needs no buffer.
    std::sort(order_.begin(), order_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->SortOrder() != b->SortOrder()) {
            return a->SortOrder() < b->SortOrder();
        }
        return a->CreationId() < b->CreationId();
    });
    for (Canvas* c : order_) {
        c->UpdateViewProjection(screenWidth, screenHeight);
        out.push_back(&c->DrawList());
    }
}

} // namespace Engine::Gui::Detail
