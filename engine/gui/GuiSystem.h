#pragma once
/// The UI of one world (internal to the gui module): its enabled canvases, the UI layout step
/// it runs in phase 7 (World::Stage::UILayout, whatever module started first) and the draw
/// lists it hands the render system after the cameras. Made with the world's first canvas;
/// it lives as long as the world's stage hooks.

#include "engine/render/UiDrawList.h"

#include <vector>

namespace Engine {
class World;
}

namespace Engine::Gui {
class Canvas;
}

namespace Engine::Gui::Detail {

class GuiSystem : public Engine::Detail::UiDrawSource {
public:
    explicit GuiSystem(World& world);
    ~GuiSystem() override;
    GuiSystem(const GuiSystem&) = delete;
    GuiSystem& operator=(const GuiSystem&) = delete;

    static GuiSystem& For(World& world);
    static GuiSystem* Find(const World& world);

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    const std::vector<Canvas*>& Canvases() const { return canvases_; }

    /// Phase 7: every canvas follows the screen, lays out what is dirty and rebuilds what
    /// changed; parents before the canvases nested in them.
    void Step();
    void CollectDrawLists(int screenWidth, int screenHeight, std::vector<const UiDrawList*>& out) override;

    /// Canvas::SetDrawListsRead: kept for a world whose UI is not made yet.
    static void SetListsRead(World& world, bool read);

private:
    World& world_;
    bool listsRead_ = true;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> order_;
    bool orderStale_ = true;
};

} // namespace Engine::Gui::Detail
