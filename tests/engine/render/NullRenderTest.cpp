// The headless renderer answers every call: render targets, captures, material copies and
// text textures that go with their owners, global values, quality levels.

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/TextTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/TextRasterizer.h"
#include "tests/engine/render/RenderFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace Halvex::Tests {
namespace {

using Engine::Camera;
using Engine::Color;
using Engine::Material;
using Engine::MeshRenderer;
using Engine::Object;
using Engine::Owned;
using Engine::RenderTexture;
using Engine::Vector3;
using Engine::Vector4;

// Runs cameras, materials and text textures against a null backend that keeps a record of the
// views and texts it was asked for, so the tests compare those records instead of pictures. Much
// of it is about lifetime: a resource is tied to an owner object, and handles to it turn empty
// once it is released or its owner is destroyed. Live counts are compared with a value taken at
// the start of the test, not with fixed numbers. The pixel check here passes only if each byte is
// zero, alpha included; an image without bytes passes too, so sizes are checked separately.
bool AllClear(const Engine::Image& img) {
    for (std::uint8_t b : img.Bytes()) {
        if (b != 0) {
            return false;
        }
    }
    return true;
}

class NullRenderer : public NullRenderWorld {};

TEST_F(NullRenderer, CapturesIntoATargetOfTheScreensSizeWithoutDrawing) {
    Object& owner = Make("Transition");
    Owned<RenderTexture> target =
        RenderTexture::Create(Engine::Screen::Width(), Engine::Screen::Height(), 8, &owner);
    ASSERT_TRUE(target);
    EXPECT_EQ(1280, target->Width());
    EXPECT_EQ(720, target->Height());
    EXPECT_TRUE(target->HasDepth());

    MakeCube("Ball");
    Camera& camera = MakeCamera("Main", Vector3(0, 0, -5), Vector3(0.0f));
    // Bit 0 selects layer 0, where the new cube sits, so the cube stays visible while the recorded
    // mask differs from the default.
    camera.SetCullingMask(1u << 0);
    camera.SetTarget(target);
    Step(3);
    EXPECT_TRUE(Null().Views().empty()) << "headless frames draw nothing";

    ASSERT_TRUE(camera.Render());
    // Three steps added no view, so the single entry must come from the Render call. The assertion
    // also guards the index into the list below.
    ASSERT_EQ(1u, Null().Views().size());
    const auto& v = Null().Views()[0];
    EXPECT_EQ("Main", v.camera);
    EXPECT_EQ(World().GetClock().FrameCount(), v.frame);
    EXPECT_EQ(1u, v.cullingMask);
    EXPECT_TRUE(v.onDemand);
    EXPECT_FALSE(v.toScreen);
    EXPECT_EQ(1280, v.width);
    EXPECT_EQ(1, v.drawCount) << "the cube is in view and on layer 0";

    Engine::Image pixels = target->ReadPixels();
    EXPECT_EQ(1280, pixels.Width());
    EXPECT_EQ(720, pixels.Height());
    EXPECT_TRUE(AllClear(pixels));

    Engine::Image screen = Render().CaptureScreen();
    EXPECT_EQ(1280, screen.Width());
    EXPECT_EQ(720, screen.Height());
}

TEST_F(NullRenderer, ScreenSizeFollowsTheWindowAndCamerasSeeIt) {
    Render().SetScreenSize(800, 600);
    Camera& camera = MakeCamera("Main", Vector3(0.0f), Vector3(0, 0, 1));
    EXPECT_EQ(800, Engine::Screen::Width());
    EXPECT_EQ(600, camera.PixelHeight());
    EXPECT_EQ(800, Render().CaptureScreen().Width());
    // Neither a zero width nor a negative height may reach the screen size; the earlier 800 has to
    // survive.
    Render().SetScreenSize(0, -3);
    EXPECT_EQ(800, Engine::Screen::Width()) << "a degenerate size is ignored";
}

TEST_F(NullRenderer, CullingMaskAndLayersChooseWhatACameraDraws) {
    Object& player = MakeCube("Player");
    player.SetLayer(2);
    MakeCube("Pitch");
    Object& hidden = MakeCube("Hidden");
    hidden.GetComponent<MeshRenderer>()->SetEnabled(false);
    Object& inactive = MakeCube("Inactive");
    inactive.SetActive(false);
    Object& behind = MakeCube("Behind");
    // The camera stands at z = -5 and looks towards +z, so z = -20 is behind it and this cube is
    // culled whatever the mask.
    behind.GetTransform().SetPosition(Vector3(0, 0, -20));

    Camera& camera = MakeCamera("Main", Vector3(0, 0, -5), Vector3(0.0f));
    Object& owner = Make("Owner");
    camera.SetTarget(RenderTexture::Create(64, 64, 16, &owner));
    struct Case {
        std::uint32_t mask;
        int draws;
    };
    // Only Player on layer 2 and Pitch on layer 0 can be drawn; the other three are disabled,
    // inactive or behind the camera. The full mask therefore gives 2 draws, each single bit gives
    // 1, and an empty mask gives 0 while Render still succeeds.
    for (const Case& c : {Case{Camera::EVERYTHING, 2}, Case{1u << 2, 1}, Case{1u << 0, 1}, Case{0u, 0}}) {
        camera.SetCullingMask(c.mask);
        ASSERT_TRUE(camera.Render());
        EXPECT_EQ(c.draws, Null().Views().back().drawCount) << "mask " << c.mask;
    }
}

TEST_F(NullRenderer, ACameraWhoseTargetWasReleasedDrawsNothing) {
    Object& owner = Make("TextCreator");
    Camera& camera = MakeCamera("TextCamera", Vector3(0.0f), Vector3(0, 0, 1));
    Owned<RenderTexture> target = RenderTexture::Create(256, 256, 0, &owner);
    camera.SetTarget(target);
    target.Release();
    EXPECT_FALSE(target);
    // The camera still refers to the released target. It reports failure and records no view
    // rather than falling back to the screen; only ClearTarget sends it there.
    EXPECT_FALSE(camera.Render());
    EXPECT_TRUE(Null().Views().empty());
    camera.ClearTarget();
    EXPECT_TRUE(camera.Render());
    EXPECT_TRUE(Null().Views().back().toScreen);
}

TEST_F(NullRenderer, RefusesRenderTargetsOfImpossibleSizes) {
    // One zero side, one negative side and one side just over the limit: each is refused with an
    // empty handle and one error line, hence the count of 3 below.
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{RenderTexture::MAX_SIZE + 1, 4}}) {
        EXPECT_FALSE(RenderTexture::Create(w, h, 0, nullptr)) << w << " x " << h;
    }
    EXPECT_EQ(3, LogLines().CountContaining("Refused a render target", Engine::LogLevel::Error));
}

TEST_F(NullRenderer, PerRendererMaterialCopiesLeaveTheSharedMaterialAndGoWithTheirOwner) {
    const int before = Owned<Material>::LiveCount();
    auto kit = Material::Create("Halvex/Lit", "Kit");
    kit->SetColor("_Color", Color{1, 0, 0, 1});
    Object& a = MakeCube("PlayerA", kit);
    Object& b = MakeCube("PlayerB", kit);

    // GetMaterial makes the renderer's own copy on the first call and returns that same copy
    // afterwards. SharedMaterial only reads what the slot holds, so it is the call to use where no
    // copy is wanted.
    Material* own = a.GetComponent<MeshRenderer>()->GetMaterial(0);
    ASSERT_NE(nullptr, own);
    EXPECT_NE(kit.get(), own);
    EXPECT_EQ(own, a.GetComponent<MeshRenderer>()->GetMaterial(0)) << "one copy per renderer, made once";
    own->SetColor("_Color", Color{0, 0, 1, 1});
    EXPECT_EQ((Color{1, 0, 0, 1}), kit->GetColor("_Color"));
    EXPECT_EQ((Color{1, 0, 0, 1}), b.GetComponent<MeshRenderer>()->SharedMaterial(0)->GetColor("_Color"));
    EXPECT_EQ(own, a.GetComponent<MeshRenderer>()->SharedMaterial(0)) << "the renderer draws its own copy";
    // Called only for its effect of giving the second renderer a copy. The starting count was
    // taken before the kit was made, so a rise of exactly 2 also shows that the kit itself is not
    // counted.
    b.GetComponent<MeshRenderer>()->GetMaterial(0);
    EXPECT_EQ(before + 2, Owned<Material>::LiveCount());

    Engine::Destroy(&a);
    EXPECT_EQ(before + 1, Owned<Material>::LiveCount()) << "released the moment its object is destroyed";
    Engine::Destroy(b.GetComponent<MeshRenderer>());
    EXPECT_EQ(before, Owned<Material>::LiveCount()) << "a destroyed renderer releases its copy too";
    // The end of the frame must not release the copies a second time or bring the count below
    // where it started.
    Step();
    EXPECT_EQ(before, Owned<Material>::LiveCount());
}

TEST_F(NullRenderer, ASharedTextIsDrawnWhenFirstReadAsItWouldBeAtOnceAndNotMadeWithoutItsFont) {
    Engine::TextTextureDesc desc;
    desc.text = "LATE READER";
    desc.color = Color{1, 1, 0, 1};
    desc.scale = 0.15f;
    std::shared_ptr<Engine::Texture> shared = Engine::TextTexture::Shared(desc);
    ASSERT_TRUE(shared);
    EXPECT_FALSE(shared->PixelsMade()) << "nothing has read it yet";
    EXPECT_EQ(desc.resolution, shared->Width());
    EXPECT_EQ(desc.resolution, shared->Height());
    const std::uint64_t version = shared->Version();

    std::string error;
    // Draws the same description directly, at the same size, as the reference for the deferred
    // pixels.
    const Engine::Image drawn = Engine::Detail::RasterizeText(desc, desc.resolution, desc.resolution, &error);
    ASSERT_FALSE(drawn.IsEmpty()) << error;
    EXPECT_TRUE(shared->Pixels().Bytes() == drawn.Bytes()) << "the text, as drawn at once";
    // Guards the comparison above against passing on two blank images.
    EXPECT_FALSE(AllClear(shared->Pixels()));
    EXPECT_EQ(version, shared->Version()) << "a read is no change";

    // Without its font a text gives no texture, as it did when it was drawn at once; one made
    // while the font was there reads blank, of its size, once the font has gone.
    Engine::TextTextureDesc before = desc;
    before.text = "MADE BEFORE";
    // Nothing may read this texture until the font folder has been switched. Its pixels are made
    // at the first read, and that read has to happen with the font gone.
    std::shared_ptr<Engine::Texture> early = Engine::TextTexture::Shared(before);
    ASSERT_TRUE(early);
    const char* folder = std::getenv("HALVEX_FONT_DIR");
    // The value is copied because the pointer from getenv may no longer hold it after setenv. The
    // optional keeps "not set" apart from "set to an empty string", so that either can be
    // restored.
    const std::optional<std::string> saved = folder != nullptr ? std::optional<std::string>(folder) : std::nullopt;
    ::setenv("HALVEX_FONT_DIR", "/nonexistent/halvex-fonts", 1);
    Engine::TextTextureDesc missing = desc;
    missing.text = "NO FONT";
    EXPECT_FALSE(Engine::TextTexture::Shared(missing));
    EXPECT_EQ(desc.resolution, early->Pixels().Width());
    EXPECT_TRUE(AllClear(early->Pixels()));
    // The environment belongs to the whole process, so without this step later tests that draw
    // text would look for fonts in the wrong folder.
    if (saved) {
        ::setenv("HALVEX_FONT_DIR", saved->c_str(), 1);
    } else {
        ::unsetenv("HALVEX_FONT_DIR");
    }
}

TEST_F(NullRenderer, MaterialsCopiedPerPlayerAndTheirTextTexturesAreReleasedWhenTheMatchIsCleared) {
    const int materials = Owned<Material>::LiveCount();
    const int targets = RenderTexture::LiveCount();
    auto kit = Material::Create("Halvex/Lit", "Kit");
    Object& match = Make("Match");
    std::vector<Owned<Material>> copies;
    std::vector<Owned<RenderTexture>> texts;
    for (int i = 0; i < 22; ++i) {
        Object& player = Make("Player" + std::to_string(i), &match);
        // Each player owns one material copy and two text textures. For 22 players that makes the
        // 22 materials and 44 render targets counted below.
        copies.push_back(Material::Copy(*kit, &player));
        Engine::TextTextureDesc number;
        number.text = std::to_string(i + 1);
        number.color = Color{1, 1, 0, 1};
        number.scale = 0.7f;
        texts.push_back(Engine::TextTexture::Create(number, &player));
        number.text = "NAME" + std::to_string(i);
        texts.push_back(Engine::TextTexture::Create(number, &player));
        copies.back()->SetTexture("_MainTex", texts.back());
    }
    EXPECT_EQ(materials + 22, Owned<Material>::LiveCount());
    EXPECT_EQ(targets + 44, RenderTexture::LiveCount());
    ASSERT_EQ(44u, Null().Texts().size());
    // Texts are recorded in the order they were made, number before name for each player, so entry
    // 0 is the first player's number: i = 0 gives "1".
    EXPECT_EQ("1", Null().Texts()[0].text);
    EXPECT_EQ((Color{1, 1, 0, 1}), Null().Texts()[0].color);
    EXPECT_FLOAT_EQ(0.7f, Null().Texts()[0].scale);
    EXPECT_EQ(256, Null().Texts()[0].width);

    // The players are children of the match, so destroying it destroys them and releases what they
    // own. The two vectors still hold their handles, which shows that the owner decides the
    // lifetime, not the handles.
    Engine::Destroy(&match);
    for (const auto& c : copies) {
        EXPECT_FALSE(c);
    }
    EXPECT_EQ(materials, Owned<Material>::LiveCount());
    EXPECT_EQ(targets, RenderTexture::LiveCount());
}

TEST_F(NullRenderer, OwnedResourcesReleaseOnceAndHandlesNeverDangle) {
    const int before = RenderTexture::LiveCount();
    Owned<RenderTexture> a = RenderTexture::Create(16, 16, 0, nullptr);
    Owned<RenderTexture> copy = a;
    EXPECT_EQ(before + 1, RenderTexture::LiveCount()) << "no owner: lives until released";
    // Both handles name one resource, so releasing it through one empties the other. The second
    // Release below must then do nothing.
    a.Release();
    EXPECT_FALSE(copy);
    copy.Release();
    Owned<RenderTexture> b = RenderTexture::Create(16, 16, 0, nullptr);
    // The new target may take the place the old one had. The old handle must still read empty and
    // compare unequal, or it would reach a resource it never named.
    EXPECT_FALSE(a) << "a reused slot is not the released resource";
    EXPECT_TRUE(b);
    EXPECT_FALSE(a == b);
    b.Release();
    EXPECT_EQ(before, RenderTexture::LiveCount());
}

TEST_F(NullRenderer, AFrameFreesWhatWentWithItsOwnerAndFramesWithNothingGoneFreeNothing) {
    // Nothing here asks for a live count (which sweeps too): only the frame frees.
    Object& keeper = Make("Keeper");
    Owned<RenderTexture> kept = Engine::TextTexture::Create(Engine::TextTextureDesc{"9"}, &keeper);
    Object& player = Make("Player");
    Owned<RenderTexture> number = Engine::TextTexture::Create(Engine::TextTextureDesc{"7"}, &player);
    // Lets a few frames pass first, so that releases left over from the setup are not counted
    // against the steps below.
    Step(3);
    const std::uint64_t released = Null().ReleasedCount();

    Engine::Destroy(&player);
    Step();
    EXPECT_EQ(released + 1, Null().ReleasedCount()) << "the destroyed owner's texture goes in the next frame";
    EXPECT_FALSE(number) << "a handle to the freed texture reads empty";
    Step(3);
    // Three more frames leave the count alone: the freed texture is not released again, and the
    // kept one is not touched.
    EXPECT_EQ(released + 1, Null().ReleasedCount());
    EXPECT_TRUE(kept) << "a texture whose owner lives stays";

    // An owner gone before its resource was made, and swept since (its handle went at Destroy,
    // the object itself lives on until the frame ends): no release comes after the resource,
    // and still the next frame frees it.
    Object& gone = Make("Gone");
    Engine::Destroy(&gone);
    (void)RenderTexture::LiveCount(); // sweeps: the owner's release is seen here
    // Read after the sweep and before the orphan is made, so the rise of 1 can only be the orphan.
    const std::uint64_t before = Null().ReleasedCount();
    const Owned<RenderTexture> orphan = RenderTexture::Create(16, 16, 0, &gone); // nothing reads it
    Step();
    EXPECT_EQ(before + 1, Null().ReleasedCount());
    EXPECT_FALSE(orphan);
    EXPECT_TRUE(kept);
}

TEST_F(NullRenderer, AMaterialSlotWithAReleasedTextureReadsEmpty) {
    Object& player = Make("Player");
    auto body = Material::Create("Halvex/Lit");
    Owned<RenderTexture> number = Engine::TextTexture::Create(Engine::TextTextureDesc{"7"}, &player);
    body->SetTexture("_MainTex", number);
    EXPECT_FALSE(body->GetTexture("_MainTex").IsEmpty());
    // The material does not belong to the player and outlives it. Its slot must read empty at
    // once, with no Step in between, since the texture went with its owner.
    Engine::Destroy(&player);
    EXPECT_TRUE(body->GetTexture("_MainTex").IsEmpty());
    EXPECT_EQ(nullptr, body->GetTexture("_MainTex").AsRenderTexture());
}

TEST_F(NullRenderer, GlobalShaderValuesReadBackInLaterFrames) {
    Engine::ShaderGlobals& g = Engine::Graphics::Globals();
    // The facade and the render system must share one object; otherwise values set through one
    // would not be seen through the other.
    EXPECT_EQ(&Render().Globals(), &g);
    EXPECT_EQ(0.0f, g.GetFloat("_NetsFactor")) << "never set";
    EXPECT_EQ(Vector4(0.0f), g.GetVector("_BallPosition"));

    g.SetFloat("_NetsFactor", 0.37f);
    g.SetVector("_BallPosition", Vector4(50.5f, 0.11f, 30.25f, 0));
    Step();
    EXPECT_EQ(0.37f, g.GetFloat("_NetsFactor"));
    EXPECT_EQ(Vector4(50.5f, 0.11f, 30.25f, 0), g.GetVector("_BallPosition"));
    g.SetFloat("_NetsFactor", g.GetFloat("_NetsFactor") * 0.5f);
    Step();
    // Exact equality holds because halving a float only changes its exponent: half of 0.37f is the
    // same float as 0.185f.
    EXPECT_EQ(0.185f, g.GetFloat("_NetsFactor"));
    // Floats and vectors share one set of names. A float read as a vector comes back in x with the
    // rest zero.
    EXPECT_EQ(Vector4(0.185f, 0, 0, 0), g.GetVector("_NetsFactor"));
}

TEST_F(NullRenderer, QualityLevelsChangeWhatTheBackendIsAskedFor) {
    Engine::QualitySettings& q = Engine::Graphics::Quality();
    ASSERT_EQ(6, q.Count());
    const char* names[] = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(names[i], q.Name(i));
    }
    // The valid indices are 0 to 5; the first one past the end gives an empty name.
    EXPECT_EQ("", q.Name(6));
    EXPECT_EQ(2, q.Current());

    // Settings grow with the level: resolution first, then shadows, then their size and smoothing.
    EXPECT_LT(q.Level(0).renderScale, q.Level(1).renderScale);
    EXPECT_LT(q.Level(1).renderScale, q.Level(2).renderScale);
    EXPECT_EQ(0, q.Level(1).shadowResolution);
    // Neighbouring levels may be equal in a setting, so the loop only forbids a drop. The strict
    // comparisons around it make sure the settings do grow somewhere.
    for (int i = 1; i < 6; ++i) {
        EXPECT_GE(q.Level(i).renderScale, q.Level(i - 1).renderScale) << i;
        EXPECT_GE(q.Level(i).shadowResolution, q.Level(i - 1).shadowResolution) << i;
        EXPECT_GE(q.Level(i).antiAliasing, q.Level(i - 1).antiAliasing) << i;
    }
    EXPECT_GT(q.Level(5).antiAliasing, 0);
    EXPECT_GT(q.Level(5).shadowResolution, q.Level(2).shadowResolution);

    MakeCube("Player");
    Object& sun = Make("Sun");
    sun.GetTransform().SetEulerAngles(Vector3(50, 30, 0));
    sun.AddComponent<Engine::Light>();
    Camera& camera = MakeCamera("Main", Vector3(0, 5, -10), Vector3(0.0f));
    // Takes a level from the bottom, the middle and the top. The view is recorded on each Render,
    // so the camera has to draw again after every change of level.
    for (int level : {0, 2, 5}) {
        ASSERT_TRUE(q.Set(level));
        camera.Render();
        EXPECT_EQ(q.Level(level).shadowResolution, Null().Views().back().shadowResolution) << level;
    }
    // The last view was drawn at level 5, and the one cube is the only caster in the scene.
    EXPECT_EQ(1, Null().Views().back().shadowCasterCount);

    for (int bad : {-1, 6, 99}) {
        EXPECT_FALSE(q.Set(bad));
        // A refused level leaves the current one in place, here the 5 set last by the loop above.
        EXPECT_EQ(5, q.Current());
    }
    EXPECT_EQ(3, LogLines().CountContaining("There is no quality level", Engine::LogLevel::Warning));
}

TEST_F(NullRenderer, ASkinnedBodyIsOneDrawPerSlotAndCulledWhereItsBonesAre) {
    Object& body = Make("Player");
    Object& hips = Make("Hips", &body);
    Object& head = Make("Head", &hips);
    head.GetTransform().SetLocalPosition(Vector3(0, 0.8f, 0));
    Engine::MeshBuilder twoSlots("part");
    twoSlots.AddBox(Vector3(0.0f), Vector3(0.3f));
    // Starts a second material slot, so the first box draws with slot 0 and the second with slot
    // 1.
    twoSlots.BeginSubMesh();
    twoSlots.AddBox(Vector3(0, 0.2f, 0), Vector3(0.1f));
    auto part = twoSlots.Build();
    auto& skin = body.AddComponent<Engine::SkinnedMeshRenderer>();
    skin.AddPart(hips, part);
    skin.AddPart(head, part);
    skin.SetSharedMaterial(0, Material::Create("Halvex/Lit", "Kit"));
    skin.SetSharedMaterial(1, Material::Create("Halvex/Lit", "Skin"));

    Camera& camera = MakeCamera("Main", Vector3(0, 1, -6), Vector3(0, 1, 0));
    ASSERT_TRUE(camera.Render());
    // Two parts with two slots each could be four draws; joining the parts by slot brings it down
    // to two.
    EXPECT_EQ(2, Null().Views().back().drawCount) << "both parts in each of the two slots' draws";

    // The parts are joined when the body starts at the latest; a part added later joins them.
    Step();
    Object& hand = Make("Hand", &hips);
    skin.AddPart(hand, part);
    std::vector<Engine::Renderer::Part> parts;
    skin.CollectParts(parts);
    // All parts come out as one joined mesh, so the late hand shows only in the vertex count,
    // which grows to three times that of a single part.
    ASSERT_EQ(1u, parts.size());
    EXPECT_EQ(3 * part->Vertices().size(), parts[0].mesh->Vertices().size()) << "all three parts";

    body.GetTransform().SetPosition(Vector3(0, 0, -20));
    camera.Render();
    EXPECT_EQ(0, Null().Views().back().drawCount) << "culled where the bones went, behind the camera";
    // Moves the body back into view first, so that the zero below comes from the missing bones and
    // not from culling. Destroying the hips takes the head and hand with them, as they are its
    // children.
    body.GetTransform().SetPosition(Vector3(0.0f));
    Engine::Destroy(&hips);
    camera.Render();
    EXPECT_EQ(0, Null().Views().back().drawCount) << "no bone left, nothing to draw";
}

// No render system is made here. Global values are still stored and the screen still reports a
// size, but a camera's Render returns false. A text texture can still be created, and its pixels
// read back as zeros.
TEST(RenderWithoutSystem, FacadesAnswerAndRenderingReportsFailure) {
    Engine::World world;
    Engine::Graphics::Globals().SetFloat("_ConstantPower", 2.0f);
    EXPECT_EQ(2.0f, Engine::Graphics::Globals().GetFloat("_ConstantPower"));
    EXPECT_EQ(1280, Engine::Screen::Width());
    EXPECT_STREQ("linux", Engine::Graphics::PlatformId());
    Object& o = Object::Create("Camera");
    Camera& c = o.AddComponent<Camera>();
    EXPECT_FALSE(c.Render());
    Owned<RenderTexture> text = Engine::TextTexture::Create(Engine::TextTextureDesc{"9"}, &o);
    ASSERT_TRUE(text);
    EXPECT_TRUE(AllClear(text->ReadPixels()));
}


TEST(DeferredTexture, DrawsItsPixelsOnceAtTheFirstReadAndKnowsItsSizeBefore) {
    int draws = 0;
    const auto texture = Engine::Texture::Deferred(
        4, 2,
        [&draws] {
            ++draws;
            return Engine::Image(4, 2, Engine::Color32{10, 20, 30, 255});
        },
        Engine::TextureWrap::Clamp, Engine::TextureFilter::Point, "Deferred");
    EXPECT_EQ(4, texture->Width());
    EXPECT_EQ(2, texture->Height());
    EXPECT_EQ(Engine::TextureWrap::Clamp, texture->Wrap());
    EXPECT_FALSE(texture->PixelsMade());
    EXPECT_EQ(0, draws) << "nothing read the pixels yet";
    const std::uint64_t version = texture->Version();

    // (3, 1) is the last texel of a 4 by 2 image, so this read triggers the drawing and also
    // checks that the whole image arrived.
    EXPECT_EQ(10, texture->Pixels().At(3, 1).r);
    EXPECT_TRUE(texture->PixelsMade());
    EXPECT_EQ(version, texture->Version()) << "drawing the pixels is not a change to upload twice";
    (void)texture->Pixels();
    (void)texture->EditPixels();
    // Neither the second read nor the request to edit runs the drawing again.
    EXPECT_EQ(1, draws);

    // Pixels set before the first read replace the drawing, which then never happens.
    int otherDraws = 0;
    const auto replaced = Engine::Texture::Deferred(
        8, 8,
        [&otherDraws] {
            ++otherDraws;
            return Engine::Image(8, 8);
        },
        Engine::TextureWrap::Repeat, Engine::TextureFilter::Point);
    // The new image brings its own size: 2 by 3 replaces the promised 8 by 8.
    replaced->SetPixels(Engine::Image(2, 3, Engine::Color32{1, 2, 3, 4}));
    EXPECT_EQ(2, replaced->Width());
    EXPECT_EQ(3, replaced->Height());
    EXPECT_EQ(4, replaced->Pixels().At(1, 2).a);
    EXPECT_EQ(0, otherDraws);

    // A drawing that comes out empty reads as one white texel, as an empty image given to Create.
    const auto empty = Engine::Texture::Deferred(5, 5, [] { return Engine::Image(); });
    // The size of 5 by 5 promised beforehand gives way to 1 by 1 once the drawing turns out empty.
    EXPECT_EQ(1, empty->Pixels().Width());
    EXPECT_EQ(255, empty->Pixels().At(0, 0).g);
}

} // namespace
} // namespace Halvex::Tests
