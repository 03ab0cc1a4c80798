// The pre-match screen of the shipped match interface laid out at the two screen sizes of the
// look tests: the two team cards side by side inside the safe margin, with "VS" between them
// in full rather than under their edges.

#include "content/ui/UITemplates.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Object.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/FindObject.h"
#include "tests/support/HeadlessWorld.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Halvex::Tests {
namespace {

// Puts the match interface on a null render backend of the tested pixel size, runs two frames,
// then measures the cards' world corners. Lengths laid out for a screen 1080 units high are
// multiplied by height / 1080, so one set of checks serves both sizes.
class PreMatchLayout : public HeadlessWorld, public ::testing::WithParamInterface<std::array<int, 2>> {};

TEST_P(PreMatchLayout, TheTeamCardsKeepTheMarginAndLeaveRoomForVersusBetweenThem) {
    const auto [width, height] = GetParam();
    Engine::RenderSystemOptions options;
    options.backend = Engine::RenderBackendKind::Null;
    options.width = width;
    options.height = height;
    const std::unique_ptr<Engine::RenderSystem> render = Engine::RenderSystem::Create(World(), options);
    ASSERT_NE(nullptr, render);
    Content::RegisterUITemplates();
    Engine::Object* ui = Engine::Instantiate(Content::MATCH_UI_TEMPLATE);
    ASSERT_NE(nullptr, ui);
    Step(2);
    Engine::Object* home = FindObject(*ui, "HomeCard");
    Engine::Object* away = FindObject(*ui, "AwayCard");
    Engine::Object* versus = FindObject(*ui, "Versus");
    ASSERT_TRUE(home != nullptr && away != nullptr && versus != nullptr);
    // At 1280x720 the scale is 0.667 and the margin of 48 units is 32 pixels; at 1920x1080 it
    // stays 48.
    const float scale = static_cast<float>(height) / 1080.0f;
    const auto left = home->GetComponent<Engine::Gui::RectTransform>()->WorldCorners();
    const auto right = away->GetComponent<Engine::Gui::RectTransform>()->WorldCorners();
    const float margin = 48.0f * scale;
    // Half a pixel of slack absorbs rounding: at 1280 wide the home card may start at 31.5 and the
    // away card end at 1248.5.
    EXPECT_GE(left[0].x, margin - 0.5f) << "the home card keeps the left margin";
    EXPECT_LE(right[2].x, static_cast<float>(width) - margin + 0.5f) << "the away card keeps the right margin";
    const Engine::Gui::Text* label = versus->GetComponent<Engine::Gui::Text>();
    ASSERT_NE(nullptr, label);
    const float gap = right[0].x - left[2].x;
    // PreferredWidth() is in reference units while the corners are in pixels, hence the scale. A
    // label 60 units wide needs 76 units of gap, about 50.7 pixels at 720.
    EXPECT_GE(gap, label->PreferredWidth() * scale + 2.0f * 8.0f * scale)
        << "\"" << label->GetText() << "\" fits between the cards with room on both sides";
}

// The width alone names a case, so a further size needs a width of its own: test names must be
// unique.
INSTANTIATE_TEST_SUITE_P(Sizes, PreMatchLayout,
                         ::testing::Values(std::array<int, 2>{1280, 720}, std::array<int, 2>{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param[0]); });

} // namespace
} // namespace Halvex::Tests
