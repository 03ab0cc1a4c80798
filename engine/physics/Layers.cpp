/*
 * Keeps the 32 layer names and the matrix of which layers collide in one table, built on first use
 * and shared by the functions below. Each matrix row is a bit mask. SetLayersCollide raises the
 * version only on a real change; the simulation compares it with the one it last saw and refreshes
 * its broadphase proxies when they differ.
 */
#include "engine/physics/Layers.h"

#include "engine/core/Log.h"

#include <array>

namespace Engine::Physics {

namespace {

struct LayerTable {
    std::array<std::string, LAYER_COUNT> names{"Default", "UI",          "Player",      "Ball",
                                               "Match",   "TextCreator", "MenuPreview", "Dirt",
                                               "Ground"};
    std::array<LayerMask, LAYER_COUNT> collides{};
    std::uint64_t version = 1;

    LayerTable() { collides.fill(ALL_LAYERS); }
};

LayerTable& Table() {
    static LayerTable table;
    return table;
}

bool InRange(int index) {
    return index >= 0 && index < LAYER_COUNT;
}

} // namespace

int LayerIndex(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // of them, index 9 at start.
    if (name.empty()) {
        return -1;
    }
    const auto& names = Table().names;
    for (int i = 0; i < LAYER_COUNT; ++i) {
        if (names[i] == name) {
            return i;
        }
    }
    return -1;
}

const std::string& LayerName(int index) {
    static const std::string none;
    return InRange(index) ? Table().names[index] : none;
}

LayerMask MaskOfLayers(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (std::string_view n : names) {
        int i = LayerIndex(n);
        // Shifting by -1 would be undefined, so unknown names are skipped.
        if (i >= 0) {
            mask |= LayerMask(1) << i;
        }
    }
    return mask;
}

void SetLayerName(int index, std::string_view name) {
    if (!InRange(index)) {
        Log::Error("[Physics] Layer {0} is outside 0..31", index);
        return;
    }
    Table().names[index] = std::string(name);
}

bool LayersCollide(int a, int b) {
    if (!InRange(a) || !InRange(b)) {
        return false;
    }
    return (Table().collides[a] >> b) & 1u;
}

void SetLayersCollide(int a, int b, bool collide) {
    if (!InRange(a) || !InRange(b)) {
        Log::Error("[Physics] Layer pair ({0}, {1}) is outside 0..31", a, b);
        return;
    }
    LayerTable& t = Table();
    if (LayersCollide(a, b) == collide) {
        return;
    }
    if (collide) {
        // Both rows change together to keep the matrix symmetric: for layers 2 and 3, row 2 gains
        // bit 3 (value 8) and row 3 gains bit 2 (value 4).
        t.collides[a] |= LayerMask(1) << b;
        t.collides[b] |= LayerMask(1) << a;
    } else {
        t.collides[a] &= ~(LayerMask(1) << b);
        t.collides[b] &= ~(LayerMask(1) << a);
    }
    ++t.version;
}

std::uint64_t LayerMatrixVersion() {
    return Table().version;
}

} // namespace Engine::Physics
