#pragma once
/// The layout pass over a branch of rects.
///
/// Dirty canvases are laid out in the UI layout step of every frame (phase 7) in four sweeps:
/// horizontal inputs (children first), horizontal layout (parents first), vertical inputs,
/// vertical layout, so that wrapped texts know their widths before their heights are asked.
/// `RebuildLayout` is the immediate rebuild the focus system calls on a scroll view's content;
/// it runs the sweeps in the order horizontal input, vertical input, horizontal layout,
/// vertical layout. Every sweep visits active objects only.

#include "engine/gui/RectTransform.h"

namespace Engine::Gui {

class LayoutRebuilder {
public:
    static void CalculateInputHorizontal(RectTransform& root);
    static void CalculateInputVertical(RectTransform& root);
    static void SetLayoutHorizontal(RectTransform& root);
    static void SetLayoutVertical(RectTransform& root);
    /// The canvas pass (see above).
    static void RebuildCanvasBranch(RectTransform& root);
};

/// Rebuilds the layout of `rect`'s branch now.
void RebuildLayout(RectTransform& rect);

/// The hints of an object's rect along an axis, from its layout elements (see LayoutElement.h):
/// min (≥ 0), preferred (≥ min) and flexible (≥ 0).
class LayoutUtility {
public:
    static float MinSize(const RectTransform& rect, Axis axis);
    static float PreferredSize(const RectTransform& rect, Axis axis);
    static float FlexibleSize(const RectTransform& rect, Axis axis);
    /// Whether a LayoutElement on the object asks to be left out of its parent's group.
    static bool Ignores(const RectTransform& rect);
};

} // namespace Engine::Gui
