#pragma once
/// Identity of resources that a backend may mirror on the GPU (meshes, textures, render
/// targets). A resource takes a fresh id when made and reports it when it goes; the render
/// system hands the reported ids to its backend once per frame, so GPU memory is freed with
/// the resource without the resource knowing any backend. Main thread only.

#include <cstdint>
#include <vector>

namespace Engine {

using GpuResourceId = std::uint64_t;

namespace Detail {

class GpuResources {
public:
    /// A new id, never 0, never reused in the process.
    static GpuResourceId NewId();
    /// Records that the resource with `id` is gone.
    static void Gone(GpuResourceId id);
    /// The ids reported gone since the last call, into `gone` (emptied first). The queue takes
    /// `gone`'s storage in exchange, so a caller that keeps its list allocates nothing once
    /// both have grown.
    static void TakeGone(std::vector<GpuResourceId>& gone);
};

} // namespace Detail
} // namespace Engine
