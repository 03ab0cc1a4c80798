// The OpenGL backend on a real context (Mesa's software rasteriser under Xvfb in CI). Every
// test is skipped when no display can be opened.

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/TextTexture.h"
#include "engine/render/Texture.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/OffscreenGl.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Engine::Color;
using Engine::Color32;
using Engine::Image;
using Engine::Material;
using Engine::MeshRenderer;
using Engine::Object;
using Engine::Vector3;

// Draws small scenes through the OpenGL backend at 320 × 180 and judges them by pixels read back
// and by the frame's draw counts. A typical test builds a stage, calls Step to draw a frame,
// captures the screen and looks up the colour where the camera projects a chosen world point. Lit
// colours are judged with wide margins, flat ones against computed values. SetUp attaches the
// render system to the headless world. Tests that look up world points need camera_ set first, by
// BuildStage or by hand.
class GlRender : public HeadlessWorld {
protected:
    void SetUp() override {
        std::string error;
        render_ = Tests::OpenOffscreenGl(World(), 320, 180, &error);
        if (!render_) {
            GTEST_SKIP() << "no OpenGL display (" << error << "); run under Xvfb to draw";
        }
    }
    void TearDown() override {
        // The render system was opened on the world, so it goes before the base class takes the
        // world down. After a skipped SetUp the pointer is empty and the reset does nothing.
        render_.reset();
        HeadlessWorld::TearDown();
    }

    Engine::RenderSystem& Render() { return *render_; }

    // Each object gets a material of its own, so a test can change its SharedMaterial(0) without
    // recolouring the rest of the stage.
    Object& MakeMesh(const std::string& name, std::shared_ptr<Engine::Mesh> mesh, const Color& color,
                     const char* shader = "Halvex/Lit") {
        auto m = Material::Create(shader, name);
        m->SetColor("_Color", color);
        Object& o = Make(name);
        o.AddComponent<MeshRenderer>(std::move(mesh), m);
        return o;
    }

    /// A green ground, a red box standing on it (unless `box` is false), a sun overhead and a
    /// camera looking on.
    void BuildStage(bool withBox = true) {
        Engine::MeshBuilder ground("ground");
        // The corners run clockwise seen from above, the side the camera looks from. The quad
        // counts as two triangles in the frame's statistics.
        ground.AddQuad(Vector3(-20, 0, -20), Vector3(-20, 0, 20), Vector3(20, 0, 20), Vector3(20, 0, -20));
        MakeMesh("Ground", ground.Build(), Color{0.1f, 0.6f, 0.1f, 1});
        if (withBox) {
            Engine::MeshBuilder box("box");
            // Two units wide around (0, 1, 0), the box stands on the ground and its front face
            // lies at z = -1. Hence the tests look for it at (0, 1, -1), the middle of that face.
            box.AddBox(Vector3(0, 1, 0), Vector3(2, 2, 2));
            MakeMesh("Box", box.Build(), Color{0.9f, 0.1f, 0.1f, 1});
        }
        Object& sun = Make("Sun");
        sun.GetTransform().SetEulerAngles(Vector3(45, 80, 0));
        sun.AddComponent<Engine::Light>().SetShadows(Engine::LightShadows::Hard);
        Object& cam = Make("Main");
        cam.GetTransform().SetPosition(Vector3(0, 6, -12));
        cam.GetTransform().LookAt(Vector3(0, 1, 0));
        camera_ = &cam.AddComponent<Engine::Camera>();
        camera_->SetClearMode(Engine::CameraClear::SolidColor);
        camera_->SetBackgroundColor(Color{0, 0, 0.5f, 1});
    }

    // Asks for a clear lead of one channel, so that shading may vary but grey and black fail. The
    // box's full colour, about (230, 26, 26), passes since 230 > 2 × 26 + 20; a grey of 100 fails
    // since 100 < 220.
    static bool Reddish(Color32 c) { return c.r > 60 && c.r > 2 * c.g + 20 && c.r > 2 * c.b + 20; }
    static bool Greenish(Color32 c) { return c.g > 60 && c.g > c.r + 30 && c.g > c.b + 30; }
    /// The colour at a world point as the main camera sees it.
    Color32 At(const Image& img, const Vector3& world) const {
        Vector3 p = camera_->ProjectToScreen(world);
        // Projection counts y up from the bottom and the image counts rows down from the top, so y
        // = 0.5 becomes row 179 of 180. Nothing is clamped here: the point must lie inside the
        // view.
        return img.At(static_cast<int>(p.x), img.Height() - 1 - static_cast<int>(p.y));
    }

    Engine::Camera* camera_ = nullptr;

private:
    std::unique_ptr<Engine::RenderSystem> render_;
};

TEST_F(GlRender, DrawsTheSceneWhereTheCameraProjectsIt) {
    BuildStage();
    Step();
    Image shot = Render().CaptureScreen();
    ASSERT_EQ(320, shot.Width());
    ASSERT_EQ(180, shot.Height());
    EXPECT_TRUE(Reddish(At(shot, Vector3(0, 1, -1)))) << "the box's front face";
    EXPECT_TRUE(Greenish(At(shot, Vector3(-6, 0, -4)))) << "the ground beside it";
    // Row 2 is near the top of the image. The background's blue of 0.5 gives 127.5, which is
    // stored as 128.
    Color32 sky = shot.At(160, 2);
    EXPECT_EQ(128, sky.b) << "the solid clear colour above the horizon";
    EXPECT_GT(Render().LastFrameStats().draws, 1);
}

TEST_F(GlRender, AFrameWithoutCamerasShowsNoPictureOfTheLastAtAnyLevel) {
    BuildStage();
    for (int level = 0; level < Engine::Graphics::Quality().Count(); ++level) {
        Engine::Graphics::Quality().Set(level);
        // The round before left the camera disabled. Each level first needs a frame with a picture
        // in it, or there would be nothing old to find afterwards.
        camera_->SetEnabled(true);
        Step();
        ASSERT_TRUE(Reddish(At(Render().CaptureScreen(), Vector3(0, 1, -1)))) << level;
        camera_->SetEnabled(false);
        Step();
        Image shot = Render().CaptureScreen();
        // The disabled camera still projects, so the pixel examined is the very one that was red a
        // frame earlier.
        Color32 c = At(shot, Vector3(0, 1, -1));
        EXPECT_EQ(0, c.r + c.g + c.b) << "the box stays on the screen at level " << level;
        EXPECT_EQ(0, shot.At(160, 2).b) << "the clear colour stays at level " << level;
    }
}

TEST_F(GlRender, EveryQualityLevelFillsTheScreenAndShadowsComeWithThem) {
    BuildStage();
    // The sun shines down at 45° towards +x (yaw 80), so the box's shadow falls on the ground
    // about two units to its right, where the camera sees it.
    Vector3 shadowed(2.0f, 0.0f, 0.2f);
    // Bare ground to the left of the box, on the side its shadow does not fall. It gives the
    // brightness to compare with at each level.
    Vector3 open(-6, 0, -4);
    int lit = 0;
    int dark = 0;
    for (int level = 0; level < Engine::Graphics::Quality().Count(); ++level) {
        Engine::Graphics::Quality().Set(level);
        Step();
        Image shot = Render().CaptureScreen();
        ASSERT_EQ(320, shot.Width()) << level;
        EXPECT_TRUE(Reddish(At(shot, Vector3(0, 1, -1)))) << level;
        Color32 s = At(shot, shadowed);
        Color32 o = At(shot, open);
        // The level's own shadow setting decides what to expect: green within 6 of the open ground
        // without shadows, or more than 25 darker with them. The gap between the two margins keeps
        // a faint difference from passing as a shadow.
        if (Engine::Graphics::Quality().CurrentLevel().shadowResolution == 0) {
            EXPECT_NEAR(o.g, s.g, 6) << "no shadows at level " << level;
            ++lit;
        } else {
            EXPECT_LT(s.g + 25, o.g) << "a shadow at level " << level;
            ++dark;
        }
    }
    // Pins the table at two levels without shadows and four with them. A level added or changed
    // fails here, as would a loop that never ran.
    EXPECT_EQ(2, lit);
    EXPECT_EQ(4, dark);
}

TEST_F(GlRender, AnOpenSheetShadowsTheGroundWhicheverWayItFaces) {
    // The shadow pass culls faces turned from the sun; a single sheet has no other face, so it
    // must reach the pass with both windings.
    BuildStage(false);
    // Where the right face of the stage's box would stand, so its shadow falls where the box's does.
    const Vector3 a(1, 0, -1), b(1, 2, -1), c(1, 2, 1), d(1, 0, 1);
    const struct {
        const char* name;
        Vector3 corners[4];
    } sheets[] = {{"wound one way", {a, b, c, d}}, {"wound the other way", {d, c, b, a}}};
    Object* shown = nullptr;
    for (const auto& sheet : sheets) {
        // The sheet before must be gone, or its shadow would satisfy the check meant for the other
        // winding.
        if (shown != nullptr) {
            Engine::Destroy(shown);
        }
        Engine::MeshBuilder builder(sheet.name);
        builder.AddQuad(sheet.corners[0], sheet.corners[1], sheet.corners[2], sheet.corners[3]);
        shown = &MakeMesh("Sheet", builder.Build(), Color{0.9f, 0.1f, 0.1f, 1});
        Step();
        Image shot = Render().CaptureScreen();
        // Traced back towards the sun, this point meets the plane x = 1 near (1, 1.02, 0.02),
        // about the middle of the sheet.
        Color32 s = At(shot, Vector3(2.0f, 0.0f, 0.2f));
        Color32 o = At(shot, Vector3(-6, 0, -4));
        EXPECT_LT(s.g + 25, o.g) << "the shadow of the sheet " << sheet.name;
    }
}

TEST_F(GlRender, AShadowsOnlyCasterShadowsTheGroundAndIsNeverSeen) {
    BuildStage(false);
    Engine::MeshBuilder box("box");
    box.AddBox(Vector3(0, 1, 0), Vector3(2, 2, 2));
    MakeMesh("Stand-in", box.Build(), Color{0.9f, 0.1f, 0.1f, 1}).GetComponent<MeshRenderer>()->SetShadowsOnly(true);
    Step();
    Image shot = Render().CaptureScreen();
    // The line of sight through this point runs on to the ground at about z = 1.2, so the pixel
    // shows the ground there.
    EXPECT_FALSE(Reddish(At(shot, Vector3(0, 1, -1)))) << "where the box would show, what lies behind it";
    EXPECT_LT(At(shot, Vector3(2.0f, 0.0f, 0.2f)).g + 25, At(shot, Vector3(-6, 0, -4)).g)
        << "the box's shadow on the ground";
    // The two counters are kept apart: a shadows-only object must add to the second and not to the
    // first.
    EXPECT_EQ(1, Render().LastFrameStats().draws) << "the ground alone is drawn";
    EXPECT_EQ(2, Render().LastFrameStats().shadowDraws) << "the ground and the box cast";
}

TEST_F(GlRender, FogReachesWhatLiesBeyondItsStartAndChangesNothingNearer) {
    BuildStage();
    const Vector3 nearFace(0, 1, -1); // about 12 units from the camera
    const Vector3 farGround(0, 0, 18); // about 31
    Step();
    const Image clear = Render().CaptureScreen();
    // This is a reference to the live settings, so the assignments below take effect with the next
    // step. The clear picture has to be captured before them.
    Engine::RenderSettings& settings = Engine::Graphics::Settings();
    settings.fog = true;
    settings.fogColor = Color{0, 0, 1, 1};
    // The ground's middle is nearer than the start, its far end beyond it.
    settings.fogStart = 16.0f;
    // The far ground, about 31 units away, lies (31 − 16) / (40 − 16) ≈ 0.6 of the way through the
    // fog's range, enough for blue to overtake green. The box's face at about 12 is short of the
    // start.
    settings.fogEnd = 40.0f;
    Step();
    const Image fogged = Render().CaptureScreen();
    const Color32 before = At(clear, nearFace);
    const Color32 after = At(fogged, nearFace);
    // Compared exactly, without a margin: fog that begins beyond a surface must not shift its
    // colour by even one step.
    EXPECT_EQ(before.r, after.r) << "the box lies wholly nearer than the fog";
    EXPECT_EQ(before.g, after.g);
    EXPECT_EQ(before.b, after.b);
    EXPECT_TRUE(Greenish(At(clear, farGround))) << "the far ground without fog";
    const Color32 far = At(fogged, farGround);
    EXPECT_GT(far.b, far.g) << "the far ground half in the fog's colour";
}

TEST_F(GlRender, AWhiteTextureKeptAsItsAlphaDrawsAsItsPixelsSay) {
    // A texture of white texels is kept on the GPU as its alpha alone; one that is not white
    // everywhere keeps its colours.
    BuildStage(false);
    // Pure blue makes the blend easy to work out: the background adds nothing to red or green.
    camera_->SetBackgroundColor(Color{0, 0, 1, 1});
    // Half-clear white gives 255 × 128/255 = 128 in red and green, and 128 + 127 = 255 in blue.
    // The opaque yellow must come out unchanged, which it could not if only its alpha were kept.
    const struct {
        const char* name;
        Color32 texel;
        Color32 want;
    } cases[] = {{"half-clear white over the blue", Color32{255, 255, 255, 128}, Color32{128, 128, 255, 255}},
                 {"yellow, white in red and green only", Color32{255, 255, 0, 255}, Color32{255, 255, 0, 255}}};
    Object* shown = nullptr;
    for (const auto& c : cases) {
        if (shown != nullptr) {
            Engine::Destroy(shown);
        }
        Engine::MeshBuilder quad("quad");
        quad.AddQuad(Vector3(-3, 0, -3), Vector3(-3, 6, -3), Vector3(3, 6, -3), Vector3(3, 0, -3));
        shown = &MakeMesh("Quad", quad.Build(), Color{1, 1, 1, 1}, "Halvex/UnlitTransparent");
        // All texels are alike, so neither filtering nor wrapping can alter the colour that is
        // read.
        shown->GetComponent<MeshRenderer>()->SharedMaterial(0)->SetMainTexture(
            Engine::Texture::Create(Image(4, 4, c.texel), Engine::TextureWrap::Clamp, Engine::TextureFilter::Point));
        Step();
        // High on the quad, where the blue clear colour is behind it.
        Color32 got = At(Render().CaptureScreen(), Vector3(0, 5.5f, -3));
        EXPECT_NEAR(c.want.r, got.r, 3) << c.name;
        EXPECT_NEAR(c.want.g, got.g, 3) << c.name;
        EXPECT_NEAR(c.want.b, got.b, 3) << c.name;
    }
}

TEST_F(GlRender, ACameraDrawsIntoItsTargetOnDemandAndTheScreenIsUntouched) {
    BuildStage();
    Step();
    Image before = Render().CaptureScreen();
    Object& owner = Make("Capture");
    Engine::Owned<Engine::RenderTexture> target = Engine::RenderTexture::Create(200, 100, 24, &owner);
    Object& camObject = Make("CaptureCamera");
    // The camera stands at the box's own height and looks level, five units from its front face,
    // so the middle of the box falls on the target's centre pixel (100, 50).
    camObject.GetTransform().SetPosition(Vector3(0, 1, -6));
    camObject.GetTransform().LookAt(Vector3(0, 1, 0));
    Engine::Camera& capture = camObject.AddComponent<Engine::Camera>();
    // A disabled camera takes no part in ordinary frames. The explicit Render call below is what
    // fills the target, with no Step between.
    capture.SetEnabled(false);
    capture.SetTarget(target);
    ASSERT_TRUE(capture.Render());
    Image pixels = target->ReadPixels();
    ASSERT_EQ(200, pixels.Width());
    ASSERT_EQ(100, pixels.Height());
    EXPECT_TRUE(Reddish(pixels.At(100, 50))) << "the box fills the middle of the close view";
    // The whole screen is compared byte for byte, so a viewport or framebuffer left bound to the
    // target would show up here.
    EXPECT_EQ(before.Bytes(), Render().CaptureScreen().Bytes());
}

TEST_F(GlRender, TextTexturesHoldTheGlyphsInTheirColour) {
    Object& player = Make("Player");
    Engine::TextTextureDesc desc;
    desc.text = "10";
    desc.color = Color{1, 1, 0, 1};
    desc.scale = 0.7f;
    Engine::Owned<Engine::RenderTexture> number = Engine::TextTexture::Create(desc, &player);
    ASSERT_TRUE(number);
    Image pixels = number->ReadPixels();
    ASSERT_EQ(256, pixels.Width());
    int covered = 0;
    int yellow = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            Color32 c = pixels.At(x, y);
            // Counts only nearly opaque pixels. The soft edges of the glyphs are left out, since
            // their partial coverage says little about the colour.
            if (c.a > 200) {
                ++covered;
                yellow += (c.r > 240 && c.g > 240 && c.b < 20) ? 1 : 0;
            }
        }
    }
    // A twentieth of the texture is about 3276 pixels, a low bar that still rules out an empty or
    // tiny drawing.
    EXPECT_GT(covered, 256 * 256 / 20) << "glyphs two thirds of the texture high";
    // Equal counts mean that every covered pixel passed the yellow test, not just a majority.
    EXPECT_EQ(covered, yellow);
    EXPECT_EQ(0, pixels.At(2, 2).a) << "a transparent background";
}

TEST_F(GlRender, ASharedTextTextureHoldsWhatATargetOfTheSameTextHoldsWhileAnyoneHoldsIt) {
    Object& player = Make("Player");
    Engine::TextTextureDesc desc;
    desc.text = "PLAYER";
    desc.color = Color{1, 1, 0, 1};
    desc.scale = 0.15f;
    std::shared_ptr<Engine::Texture> shared = Engine::TextTexture::Shared(desc);
    ASSERT_TRUE(shared);
    EXPECT_EQ(Engine::TextureFilter::Bilinear, shared->Filter());
    EXPECT_EQ(Engine::TextureWrap::Repeat, shared->Wrap());
    // The owned target and the shared texture are made by different calls but must hold identical
    // bytes, which also fixes their size and row order.
    EXPECT_TRUE(Engine::TextTexture::Create(desc, &player)->ReadPixels().Bytes() == shared->Pixels().Bytes());
    EXPECT_EQ(shared, Engine::TextTexture::Shared(desc)) << "the same text, the same texture";
    // Anything that shows is a text of its own.
    struct Change {
        const char* what;
        void (*apply)(Engine::TextTextureDesc&);
    };
    for (Change c : {Change{"text", [](Engine::TextTextureDesc& d) { d.text = "PLAYEE"; }},
                     Change{"colour", [](Engine::TextTextureDesc& d) { d.color.b = 0.5f; }},
                     Change{"scale", [](Engine::TextTextureDesc& d) { d.scale = 0.2f; }},
                     Change{"height", [](Engine::TextTextureDesc& d) { d.height = 64; }},
                     Change{"weight", [](Engine::TextTextureDesc& d) { d.bold = false; }},
                     Change{"outline", [](Engine::TextTextureDesc& d) { d.outlinePixels = 2; }}}) {
        // Each change is applied to a fresh copy, so exactly one field differs from the original
        // and a failure names the field that the sharing overlooked.
        Engine::TextTextureDesc other = desc;
        c.apply(other);
        EXPECT_NE(shared, Engine::TextTexture::Shared(other)) << c.what;
    }
    // Held by no one, it goes.
    const std::weak_ptr<Engine::Texture> watched = shared;
    shared.reset();
    EXPECT_TRUE(watched.expired());
}

TEST_F(GlRender, ShadersThatDeclareAGlobalReceiveIt) {
    Engine::ShaderDesc desc;
    desc.name = "Tests/GlobalRed";
    desc.fragmentSource =
        "uniform float _TestRed;\nvoid main() { hx_FragColor = vec4(_TestRed, 0.0, 0.0, 1.0); }\n";
    // Registered before the mesh is made, because the material looks the shader up by this name.
    // The source uses hx_FragColor without declaring it and relies on the engine to do so.
    Engine::Shader::Register(desc);
    Engine::MeshBuilder quad("quad");
    // Five units ahead and 100 wide, the quad covers the whole view, so the centre pixel is the
    // shader's output and no background.
    quad.AddQuad(Vector3(-50, -50, 5), Vector3(-50, 50, 5), Vector3(50, 50, 5), Vector3(50, -50, 5));
    MakeMesh("Screen", quad.Build(), Color{1, 1, 1, 1}, "Tests/GlobalRed");
    Object& cam = Make("Main");
    camera_ = &cam.AddComponent<Engine::Camera>();
    // The order goes down and then up again, so a value uploaded once and kept would fail. At 0.5
    // the exact result is 127.5, and the margin of 1.5 allows rounding either way.
    for (float value : {1.0f, 0.0f, 0.5f}) {
        Engine::Graphics::Globals().SetFloat("_TestRed", value);
        Step();
        EXPECT_NEAR(value * 255.0f, Render().CaptureScreen().At(160, 90).r, 1.5f) << value;
    }
}

TEST_F(GlRender, EachSetOfDeclaredKeywordsDrawsWithItsOwnProgram) {
    // A shader with many keywords: red, green, and two past the 64th, each adding to the colour.
    Engine::ShaderDesc desc;
    desc.name = "Tests/KeywordColours";
    // Seventy keywords are more than 64 bits can tell apart. 66 modulo 64 is 2, the index of
    // KEY_2, so a set squeezed into one 64-bit mask could draw green where KEY_66 asks for blue.
    for (int i = 0; i < 70; ++i) {
        desc.keywords.push_back("KEY_" + std::to_string(i));
    }
    desc.fragmentSource = "void main() {\n    vec3 c = vec3(0.0);\n"
                          "#ifdef KEY_1\n    c.r = 1.0;\n#endif\n"
                          "#ifdef KEY_2\n    c.g = 1.0;\n#endif\n"
                          "#ifdef KEY_66\n    c.b += 0.5;\n#endif\n"
                          "#ifdef KEY_67\n    c.b += 0.25;\n#endif\n"
                          "    hx_FragColor = vec4(c, 1.0);\n}\n";
    Engine::Shader::Register(desc);
    Engine::MeshBuilder quad("quad");
    quad.AddQuad(Vector3(-50, -50, 5), Vector3(-50, 50, 5), Vector3(50, 50, 5), Vector3(50, -50, 5));
    Object& screen = MakeMesh("Screen", quad.Build(), Color{1, 1, 1, 1}, "Tests/KeywordColours");
    Material& material = *screen.GetComponent<MeshRenderer>()->SharedMaterial(0);
    Object& cam = Make("Main");
    camera_ = &cam.AddComponent<Engine::Camera>();
    // Blue adds up from two keywords: 0.5 gives 128, 0.25 gives 64 and both give 0.75 × 255 ≈ 191.
    // A keyword the shader does not declare draws like the empty set.
    const struct {
        std::vector<std::string> keywords;
        Color32 expected;
    } frames[] = {
        {{}, {0, 0, 0, 255}},
        {{"KEY_1"}, {255, 0, 0, 255}},
        {{"KEY_2"}, {0, 255, 0, 255}},
        {{"KEY_1", "KEY_2"}, {255, 255, 0, 255}},
        {{"KEY_66"}, {0, 0, 128, 255}},
        {{"KEY_67"}, {0, 0, 64, 255}},
        {{"KEY_2", "KEY_66", "KEY_67"}, {0, 255, 191, 255}},
        {{"NOT_DECLARED"}, {0, 0, 0, 255}},
        {{"KEY_1"}, {255, 0, 0, 255}}, // a set seen before, from the cache
    };
    for (const auto& f : frames) {
        // All frames share one material, so the keywords of the frame before must go first. The
        // list is read afresh on each turn because disabling a keyword shortens it.
        while (!material.EnabledKeywords().empty()) {
            material.DisableKeyword(material.EnabledKeywords().front());
        }
        std::string named;
        for (const std::string& k : f.keywords) {
            material.EnableKeyword(k);
            named += k + " ";
        }
        Step();
        const Color32 c = Render().CaptureScreen().At(160, 90);
        EXPECT_NEAR(f.expected.r, c.r, 1.5) << named;
        EXPECT_NEAR(f.expected.g, c.g, 1.5) << named;
        EXPECT_NEAR(f.expected.b, c.b, 1.5) << named;
    }
}

TEST_F(GlRender, SkinnedPartsFollowTheirBones) {
    BuildStage();
    // Only the ground, sun and camera of the stage are wanted: the red box would hide the gap that
    // must show green between the parts.
    Engine::Destroy(World().ActiveScene().FindRoot("Box"));
    Object& body = Make("Body");
    Object& left = Make("Left", &body);
    Object& right = Make("Right", &body);
    left.GetTransform().SetLocalPosition(Vector3(-3, 1, 0));
    right.GetTransform().SetLocalPosition(Vector3(3, 1, 0));
    Engine::MeshBuilder cube("cube");
    cube.AddBox(Vector3(0.0f), Vector3(1.5f));
    auto mesh = cube.Build();
    auto& skin = body.AddComponent<Engine::SkinnedMeshRenderer>();
    // Both parts use the same mesh, so only their bones can put them in different places.
    skin.AddPart(left, mesh);
    skin.AddPart(right, mesh);
    auto red = Material::Create("Halvex/Lit");
    red->SetColor("_Color", Color{0.9f, 0.1f, 0.1f, 1});
    skin.SetSharedMaterial(0, red);
    Step();
    Image shot = Render().CaptureScreen();
    // The cubes are 1.5 units wide, so a bone at z = 0 puts the front face at z = -0.75.
    EXPECT_TRUE(Reddish(At(shot, Vector3(-3, 1, -0.75f)))) << "the left bone's part";
    EXPECT_TRUE(Reddish(At(shot, Vector3(3, 1, -0.75f)))) << "the right bone's part";
    EXPECT_TRUE(Greenish(At(shot, Vector3(0, 0, -1)))) << "nothing between them";

    // Moved back by 6, the right cube has its front face at 6 − 0.75 = 5.25. The bones change
    // after a frame was drawn, so positions kept from that frame would fail.
    right.GetTransform().SetLocalPosition(Vector3(3, 1, 6));
    left.SetActive(false);
    Step();
    shot = Render().CaptureScreen();
    EXPECT_FALSE(Reddish(At(shot, Vector3(-3, 1, -0.75f)))) << "an inactive bone's part folds away";
    EXPECT_TRUE(Reddish(At(shot, Vector3(3, 1, 5.25f)))) << "the part moved with its bone";
}

TEST_F(GlRender, SkinnedPartsCastTheirShadowStandInsAndShowTheirMeshes) {
    BuildStage(false);
    auto cube = [](const char* name, float size) {
        Engine::MeshBuilder b(name);
        b.AddBox(Vector3(0.0f), Vector3(size));
        return b.Build();
    };
    Object& body = Make("Body");
    // A small cube seen where the stage's box would stand, casting the box's shadow; a cube
    // casting its own; a cube casting nothing.
    const struct {
        const char* name;
        Vector3 at;
        std::shared_ptr<Engine::Mesh> mesh;
        std::shared_ptr<Engine::Mesh> standIn;
    } parts[] = {{"Stand-in", Vector3(0, 1, 0), cube("small", 0.4f), cube("box", 2.0f)},
                 {"Own", Vector3(-6, 1, 2), cube("own", 1.5f), nullptr},
                 {"None", Vector3(-6, 1, -3), cube("none", 1.5f), std::make_shared<Engine::Mesh>("empty")}};
    auto& skin = body.AddComponent<Engine::SkinnedMeshRenderer>();
    for (const auto& part : parts) {
        Object& bone = Make(part.name, &body);
        bone.GetTransform().SetLocalPosition(part.at);
        skin.AddPart(bone, part.mesh, part.standIn);
    }
    auto red = Material::Create("Halvex/Lit");
    red->SetColor("_Color", Color{0.9f, 0.1f, 0.1f, 1});
    skin.SetSharedMaterial(0, red);
    Step();
    Image shot = Render().CaptureScreen();
    const int open = At(shot, Vector3(-6, 0, -6)).g;
    EXPECT_LT(At(shot, Vector3(2.0f, 0.0f, 0.2f)).g + 25, open) << "the stand-in's shadow, beyond the small cube's";
    EXPECT_TRUE(Reddish(At(shot, Vector3(0, 1, -0.2f)))) << "the small cube is seen";
    EXPECT_FALSE(Reddish(At(shot, Vector3(0.7f, 1.5f, -1)))) << "the stand-in never is";
    EXPECT_LT(At(shot, Vector3(-4.5f, 0, 2.2f)).g + 25, open) << "a part without a stand-in casts its mesh";
    // Traced back towards the sun, the point runs into the third cube, so it would be dark if that
    // cube's visible mesh were cast.
    EXPECT_NEAR(At(shot, Vector3(-5, 0, -2.8f)).g, open, 6) << "an empty stand-in casts nothing";
    // A quad has 2 triangles and a box 12. The small cube and the third part add none, which gives
    // 26.
    EXPECT_EQ(2 + 12 + 12, Render().LastFrameStats().shadowTriangles) << "the ground, the stand-in, the own cube";
}

TEST_F(GlRender, ABodySmallOnTheScreenShowsItsFarMeshesInItsOwnMaterials) {
    BuildStage(false);
    // Near: a red box with a small white one on it; far: the red box alone.
    Engine::MeshBuilder full("full");
    full.AddBox(Vector3(0.0f), Vector3(1.0f));
    full.BeginSubMesh();
    full.AddBox(Vector3(0, 0.6f, 0), Vector3(0.2f));
    Engine::MeshBuilder far("far");
    far.AddBox(Vector3(0.0f), Vector3(1.0f));
    // Opens a second, empty submesh so that the far mesh has as many as the near one and each
    // material index keeps its meaning.
    far.BeginSubMesh();
    Object& body = Make("Body");
    Object& bone = Make("Bone", &body);
    auto& skin = body.AddComponent<Engine::SkinnedMeshRenderer>();
    skin.AddPart(bone, full.Build(), nullptr, far.Build());
    // The limit lies between the two cases below, about 22 and 10 pixels, so that rounding in the
    // size estimate cannot change which mesh is chosen.
    skin.SetFarPixels(15.0f);
    auto red = Material::Create("Halvex/Lit");
    red->SetColor("_Color", Color{0.9f, 0.1f, 0.1f, 1});
    skin.SetSharedMaterial(0, red);
    skin.SetSharedMaterial(1, Material::Create("Halvex/Lit"));
    // The triangle count tells which mesh was drawn: the near one adds two boxes to the ground, 26
    // in all, the far one a single box, 14. Moving the body from about 13 to 27 units away roughly
    // halves its size on the screen.
    const struct {
        const char* where;
        Vector3 at;
        int triangles;
    } cases[] = {{"near, some 22 pixels across", Vector3(0, 1, 0), 2 + 12 + 12},
                 {"far, some 10 pixels across", Vector3(0, 1, 15), 2 + 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        body.GetTransform().SetPosition(c.at);
        Step();
        EXPECT_EQ(c.triangles, Render().LastFrameStats().triangles) << "the ground and the body";
        // Half a unit towards the camera from the body's centre is the middle of the red box's
        // front face, in both meshes.
        EXPECT_TRUE(Reddish(At(Render().CaptureScreen(), c.at - Vector3(0, 0, 0.5f)))) << "in the kit's colour";
    }
}

TEST_F(GlRender, TransparentSurfacesBlendOverWhatIsBehind) {
    BuildStage();
    Engine::MeshBuilder pane("pane");
    // The pane stands at z = -2.5, between the camera and the box's front face at -1. The line of
    // sight to that face crosses it at a height of about 1.7, within its 3 units.
    pane.AddQuad(Vector3(-3, 0, -2.5f), Vector3(-3, 3, -2.5f), Vector3(3, 3, -2.5f), Vector3(3, 0, -2.5f));
    MakeMesh("Pane", pane.Build(), Color{0, 0, 1, 0.5f}, "Halvex/Transparent");
    Step();
    Color32 c = At(Render().CaptureScreen(), Vector3(0, 1, -1));
    // Each bound rules out one failure: an opaque blue pane would leave next to no red, while a
    // pane not drawn would leave at most the box's own blue, 0.1 × 255 ≈ 26.
    EXPECT_GT(c.r, 40) << "the box shows through";
    EXPECT_GT(c.b, 40) << "tinted by the pane";
}

} // namespace
} // namespace Halvex::Tests
