#pragma once
/// The headless backend: draws nothing and answers everything. It records what it was asked
/// (views with their camera, frame and culling mask; text; read-backs), so tests can check
/// what the game drew. Read-backs give cleared images of the right size.

#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/render/RenderBackend.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class NullRenderBackend : public RenderBackend {
public:
    struct ViewRecord {
        std::string camera;
        HandleId cameraId;
        std::uint64_t frame = 0;
        std::uint32_t cullingMask = 0;
        bool onDemand = false;
        bool toScreen = true;
        int width = 0;
        int height = 0;
        int drawCount = 0;
        /// The main light's shadow map asked for: 0 none, else its size.
        int shadowResolution = 0;
        int shadowCasterCount = 0;
    };
    struct TextRecord {
        std::string text;
        Color color;
        float scale = 0.0f;
        int width = 0;
        int height = 0;
    };

    /// A headless match draws a view at each restart's capture, a few dozen a match: room for
    /// them up front, so that recording one in play allocates nothing (more still fit).
    static constexpr std::size_t VIEW_ROOM = 256;

    NullRenderBackend() { views_.reserve(VIEW_ROOM); }

    bool Draws() const override { return false; }
    const char* Name() const override { return "null"; }
    void BeginFrame(const FrameSetup& setup) override;
    void DrawView(const FrameSetup& setup, const RenderView& view) override;
    void DrawUi(const FrameSetup& setup, const UiDrawList& list) override;
    void EndFrame(const FrameSetup& setup) override;
    Image ReadScreen(int screenWidth, int screenHeight) override;
    Image ReadTarget(const RenderTexture& target) override;
    void WriteText(const RenderTexture& target, const TextTextureDesc& desc) override;
    void Release(const std::vector<GpuResourceId>& ids) override;

    const std::vector<ViewRecord>& Views() const { return views_; }
    const std::vector<TextRecord>& Texts() const { return texts_; }
    /// The UI canvases of the last frame, in drawing order: each a copy of the draw list the
    /// canvas handed over (commands, elements with rects, colours, texts and textures, and
    /// the vertices).
    const std::vector<UiDrawList>& Canvases() const { return canvases_; }
    /// The canvas of that name in the last frame, or null.
    const UiDrawList* FindCanvas(const std::string& name) const;
    /// Canvas lists copied because their content changed (an unchanged canvas is not copied).
    std::uint64_t CanvasCopies() const { return canvasCopies_; }
    int ScreenReads() const { return screenReads_; }
    int TargetReads() const { return targetReads_; }
    std::uint64_t ReleasedCount() const { return released_; }
    void ClearRecords();

private:
    std::vector<ViewRecord> views_;
    std::vector<TextRecord> texts_;
    std::vector<UiDrawList> canvases_;
    size_t canvasCursor_ = 0;
    std::uint64_t canvasCopies_ = 0;
    int screenReads_ = 0;
    int targetReads_ = 0;
    std::uint64_t released_ = 0;
};

} // namespace Engine
