// Image geometry: simple, sliced (borders kept), filled horizontally and radially.

#include "engine/gui/Image.h"
#include "engine/render/Texture.h"
#include "tests/engine/gui/GuiFixture.h"

#include <gtest/gtest.h>
#include <set>

namespace Halvex::Tests {
namespace {

using Engine::Vector2;
using namespace Engine::Gui;

class ImageGeometry : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        Render().SetScreenSize(1920, 1080);
        canvas = &MakeCanvas();
        auto& rt = MakeRect("Img", canvas->GetObject(), {0, 0}, {0, 0}, {0, 0}, {200, 200}, {0, 0});
        image = &Add<Image>(rt);
    }
    const Engine::UiDrawList& Drawn() {
        Step();
        return canvas->DrawList();
    }
    /// The area the triangles cover, in pixels².
    float Area() {
        const auto& l = Drawn();
        float area = 0.0f;
        for (size_t i = 0; i + 2 < l.indices.size(); i += 3) {
            Vector2 a = l.vertices[l.indices[i]].position;
            Vector2 b = l.vertices[l.indices[i + 1]].position;
            Vector2 c = l.vertices[l.indices[i + 2]].position;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }
    Canvas* canvas = nullptr;
    Image* image = nullptr;
};

TEST_F(ImageGeometry, SlicedKeepsTheBordersAndStretchesTheMiddle) {
    // A 64 px sprite with 16 px borders at 2 px per unit: borders of 8 units.
    auto tex = Engine::Texture::Create(Engine::Image(64, 64), Engine::TextureWrap::Clamp);
    image->SetSprite(Sprite::Create(tex, Engine::Vector4(16, 16, 16, 16), 2.0f));
    image->SetType(ImageType::Sliced);
    const auto& l = Drawn();
    EXPECT_EQ(9u * 6u, l.indices.size());
    std::set<float> xs;
    std::set<float> us;
    for (const auto& v : l.vertices) {
        xs.insert(v.position.x);
        us.insert(v.uv.x);
    }
    EXPECT_EQ((std::set<float>{0.0f, 8.0f, 192.0f, 200.0f}), xs);
    EXPECT_EQ((std::set<float>{0.0f, 0.25f, 0.75f, 1.0f}), us);
    image->SetFillCenter(false);
    EXPECT_EQ(8u * 6u, Drawn().indices.size());
    // Smaller than its borders: they shrink together.
    image->GetRectTransform()->SetSizeDelta({10, 10});
    xs.clear();
    for (const auto& v : Drawn().vertices) {
        xs.insert(v.position.x);
    }
    EXPECT_EQ((std::set<float>{0.0f, 5.0f, 10.0f}), xs);
}

TEST_F(ImageGeometry, FilledImagesCoverTheirShareClampedToZeroAndOne) {
    image->SetType(ImageType::Filled);
    image->SetFillMethod(FillMethod::Horizontal);
    image->SetFillAmount(0.25f);
    EXPECT_NEAR(0.25f * 40000.0f, Area(), 1.0f);
    image->SetFillOrigin(1);
    float minX = 1e9f;
    for (const auto& v : Drawn().vertices) {
        minX = std::min(minX, v.position.x);
    }
    EXPECT_FLOAT_EQ(150.0f, minX);
    struct Case {
        float set, kept;
    };
    for (Case c : {Case{2.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{0.5f, 0.5f}, Case{NAN, 0.5f}}) {
        image->SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(c.kept, image->FillAmount());
    }
    image->SetFillAmount(0.0f);
    EXPECT_TRUE(Drawn().indices.empty());

    // Radial on a square: the swept share of the area is the fill (at multiples of 45°).
    image->SetFillMethod(FillMethod::Radial360);
    image->SetFillOrigin(2); // from the top
    for (float f : {0.125f, 0.25f, 0.5f, 0.625f, 1.0f}) {
        SCOPED_TRACE(f);
        image->SetFillAmount(f);
        EXPECT_NEAR(f * 40000.0f, Area(), 2.0f);
    }
    // A quarter from the top, clockwise, is the top-right quadrant.
    image->SetFillAmount(0.25f);
    for (const auto& v : Drawn().vertices) {
        EXPECT_GE(v.position.x, 100.0f - 1e-3f);
        EXPECT_GE(v.position.y, 100.0f - 1e-3f);
    }
    image->SetFillClockwise(false);
    for (const auto& v : Drawn().vertices) {
        EXPECT_LE(v.position.x, 100.0f + 1e-3f);
    }
}

} // namespace
} // namespace Halvex::Tests
