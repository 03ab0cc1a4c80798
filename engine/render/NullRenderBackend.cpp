/*
 * Turns each drawing call into a record or a count instead of pixels. View and text records pile
 * up until cleared, while canvas records are slots reused from frame to frame through a cursor.
 * BeginFrame rewinds that cursor, each DrawUi fills the next slot, and EndFrame drops the slots
 * left over.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/TextTexture.h"

namespace Engine {

void NullRenderBackend::BeginFrame(const FrameSetup& /*setup*/) {
    canvasCursor_ = 0;
}

void NullRenderBackend::DrawUi(const FrameSetup& /*setup*/, const UiDrawList& list) {
    if (canvasCursor_ == canvases_.size()) {
        canvases_.emplace_back();
    }
    UiDrawList& record = canvases_[canvasCursor_++];
    // Same canvas, same content: keep the copy (a frame of an unchanged screen copies nothing).
    if (record.id != list.id || record.version != list.version || list.version == 0) {
        record = list;
        ++canvasCopies_;
    } else {
        // These two are not part of the comparison above, so they are refreshed even when the copy
        // is skipped.
        record.sortOrder = list.sortOrder;
        record.viewProjection = list.viewProjection;
    }
}

// The first match in drawing order wins; the pointer lasts only until the canvas list next
// changes.
const UiDrawList* NullRenderBackend::FindCanvas(const std::string& name) const {
    for (const UiDrawList& c : canvases_) {
        if (c.canvas == name) {
            return &c;
        }
    }
    return nullptr;
}

void NullRenderBackend::DrawView(const FrameSetup& /*setup*/, const RenderView& view) {
    views_.push_back(ViewRecord{view.cameraName, view.camera, view.frame, view.cullingMask, view.onDemand,
                                view.target == nullptr, view.width, view.height,
                                static_cast<int>(view.items.size()), view.shadows ? view.shadowResolution : 0,
                                static_cast<int>(view.shadowCasters.size())});
}

void NullRenderBackend::EndFrame(const FrameSetup& /*setup*/) {
    // With three canvases last frame and two now, the cursor stands at 2 and the stale third goes.
    canvases_.resize(canvasCursor_);
}

Image NullRenderBackend::ReadScreen(int screenWidth, int screenHeight) {
    ++screenReads_;
    return Image(screenWidth, screenHeight);
}

Image NullRenderBackend::ReadTarget(const RenderTexture& target) {
    ++targetReads_;
    return Image(target.Width(), target.Height());
}

void NullRenderBackend::WriteText(const RenderTexture& target, const TextTextureDesc& desc) {
    texts_.push_back(TextRecord{desc.text, desc.color, desc.scale, target.Width(), target.Height()});
}

void NullRenderBackend::Release(const std::vector<GpuResourceId>& ids) {
    released_ += ids.size();
}

// Canvas slots, the copy count and the released count carry on.
void NullRenderBackend::ClearRecords() {
    views_.clear();
    texts_.clear();
    screenReads_ = 0;
    targetReads_ = 0;
}

} // namespace Engine
