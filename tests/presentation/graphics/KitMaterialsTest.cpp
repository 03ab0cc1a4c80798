// Kit materials: a new copy of the authored material per call, with the kit's mask; the
// officials' material loaded by reference, copied and let go; the per-platform switcher.

#include "engine/assets/AssetCatalogue.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "presentation/graphics/KitShader.h"
#include "presentation/graphics/PlatformDependentMaterialSwitcher.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/graphics/InGameKitMaterial.h"
#include "ui/graphics/UILargeKitMaterial.h"

#include <gtest/gtest.h>
#include <memory>

namespace Halvex::Tests {
namespace {

using UI::Graphics::InGameKitMaterial;
using UI::Graphics::UILargeKitMaterial;

// Checks that a kit asset answers each request with a separate material carrying the requested
// mask, that the officials' material is copied from a catalogue entry whose original then dies,
// and that a switcher has put the right material on its renderer once its object is active. Both
// kit assets go through one template helper, so they must meet the same expectations, in the log
// as well as in the result. The officials' material arrives through a task, so those tests step a
// headless world until it is done before they look at the outcome. Ownership is followed there
// with a weak pointer and the catalogue's reference count.
std::shared_ptr<Engine::Texture> Mask(const char* name) {
    return Engine::Texture::Solid(Engine::Color32{255, 0, 255, 255}, name);
}

// T needs a settable Material, a GetMaterial taking a mask and a MASK_TEXTURE name. The shader
// name is passed in because it is also part of the log line expected at the end.
template <class T> void ExpectNewCopiesWithTheMask(T& asset, const char* shader) {
    // Opened before the first copy, so the counts of 3 below cover exactly the three calls.
    Engine::LogCapture log;
    asset.Material = std::make_shared<Engine::MaterialAsset>();
    asset.Material->shader = shader;
    const auto hoops = Mask("Hoops");
    const auto stripes = Mask("Stripes");
    std::shared_ptr<Engine::Material> first = asset.GetMaterial(hoops);
    std::shared_ptr<Engine::Material> second = asset.GetMaterial(stripes);
    // The first mask again: a cache keyed by mask would hand back the first copy here.
    std::shared_ptr<Engine::Material> third = asset.GetMaterial(hoops);
    ASSERT_TRUE(first && second && third);
    EXPECT_NE(first, second);
    EXPECT_NE(first, third) << "every call makes a new copy, the same mask too";
    EXPECT_NE(asset.Material->GetMaterial(), first) << "never the authored material itself";
    EXPECT_EQ(hoops.get(), first->GetTexture(T::MASK_TEXTURE).AsTexture());
    EXPECT_EQ(stripes.get(), second->GetTexture("_MainTex").AsTexture());
    // The last call carried the hoops, so a mask written into the authored material would still be
    // found there.
    EXPECT_TRUE(asset.Material->GetMaterial()->GetTexture("_MainTex").AsTexture() != hoops.get())
        << "the authored material keeps its own";
    // The first and third copies share a mask, so a colour that shows in one and not in the other
    // proves that their properties are stored apart.
    first->SetColor("_Color", Engine::Color{1, 0, 0, 1});
    EXPECT_NE(first->GetColor("_Color"), third->GetColor("_Color")) << "a copy changes alone";

    EXPECT_EQ(3, log.Count(std::string("Shader used: ") + shader));
    EXPECT_EQ(3, log.Count("Has _MainTex: True"));
    EXPECT_EQ(3, log.Count("Has _BaseMap: False"));
}

TEST(KitMaterials, EveryCallMakesANewCopyCarryingItsMask) {
    // Comes before the first copy that names "Halvex/Kit".
    Graphics::RegisterKitShader();
    InGameKitMaterial inGame;
    ExpectNewCopiesWithTheMask(inGame, "Halvex/Kit");
    UILargeKitMaterial large;
    ExpectNewCopiesWithTheMask(large, "Halvex/Unlit");
}

TEST(KitMaterials, WithoutAnAuthoredMaterialThereIsNoCopy) {
    Engine::LogCapture log;
    // Its Material is left unset: the caller gets null and one error line, not an exception.
    InGameKitMaterial empty;
    EXPECT_EQ(nullptr, empty.GetMaterial(Mask("Plain")));
    EXPECT_EQ(1, log.CountContaining("No kit material to copy", Engine::LogLevel::Error));
}

class RefereeMaterial : public HeadlessWorld {};

TEST_F(RefereeMaterial, IsACopyOfTheMaterialLoadedByReferenceThatIsLetGoOnceCopied) {
    auto officials = std::make_shared<Engine::Material>(nullptr, "Officials");
    officials->SetColor("_Color", Engine::Color{0.1f, 0.1f, 0.1f, 1});
    std::weak_ptr<Engine::Material> watch = officials;
    // The loader gives away its own strong reference and keeps null, so the catalogue's entry does
    // not keep the material alive after the load. It can therefore serve one load; a second would
    // get null.
    Engine::AssetCatalogue::Register<Engine::Material>(
        "Tests/Referee", [officials]() mutable { return std::exchange(officials, nullptr); });
    // Leaves the loader as the sole owner. With this local still set, the weak pointer could not
    // expire at the end.
    officials.reset();
    InGameKitMaterial kits;
    kits.RefereeMaterial = Engine::AssetRef<Engine::Material>("Tests/Referee");
    Engine::Task<std::shared_ptr<Engine::Material>> load = kits.GetRefereeMaterial();
    ASSERT_TRUE(RunUntil([&] { return load.IsDone(); }, 10));
    // Being done does not mean success: a faulted load is done too, as the next test shows.
    ASSERT_TRUE(load.IsCompleted());
    std::shared_ptr<Engine::Material> copy = load.Result();
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ("Officials", copy->Name());
    EXPECT_EQ((Engine::Color{0.1f, 0.1f, 0.1f, 1}), copy->GetColor("_Color"));
    EXPECT_EQ(0, Engine::AssetCatalogue::ReferenceCount("Tests/Referee")) << "not held for the process";
    // The copy is still held here, so an expired watch also proves that the copy is another object
    // than the one loaded.
    EXPECT_TRUE(watch.expired()) << "the loaded material went once copied";
}

TEST_F(RefereeMaterial, AMissingMaterialFailsTheLoad) {
    InGameKitMaterial kits;
    // Nothing is registered under this key. The failure has to arrive through the task, which
    // still finishes and so does not leave the caller waiting.
    kits.RefereeMaterial = Engine::AssetRef<Engine::Material>("Tests/NoSuchReferee");
    Engine::Task<std::shared_ptr<Engine::Material>> load = kits.GetRefereeMaterial();
    ASSERT_TRUE(RunUntil([&] { return load.IsDone(); }, 10));
    EXPECT_TRUE(load.IsFaulted());
}

class MaterialSwitcher : public HeadlessWorld {};

TEST_F(MaterialSwitcher, TheFirstOverrideForTheRunningPlatformWinsElseTheDefault) {
    auto fallback = std::make_shared<Engine::Material>(nullptr, "Default");
    auto first = std::make_shared<Engine::Material>(nullptr, "First");
    auto second = std::make_shared<Engine::Material>(nullptr, "Second");
    auto other = std::make_shared<Engine::Material>(nullptr, "Other");
    // Asked at run time, so the table fits the machine it runs on. The cases need an id other than
    // "android" and "ios", which stand for platforms that are not running.
    const std::string running = Engine::Graphics::PlatformId();
    struct Case {
        const char* what;
        std::vector<Graphics::PlatformDependentMaterialSwitcher::MaterialEntry> overrides;
        std::shared_ptr<Engine::Material> expected;
    };
    // In the first case the "android" entry is passed over, the first entry for the running
    // platform is taken and the one after it has no effect: order in the list decides.
    const Case cases[] = {
        {"listed twice", {{"android", other}, {running, first}, {running, second}}, first},
        {"not listed", {{"android", other}, {"ios", second}}, fallback},
        {"no overrides", {}, fallback},
    };
    for (const Case& c : cases) {
        // The switcher is set up before it is created, as a template authors it.
        Engine::Object& mesh = Make("Board");
        mesh.SetActive(false);
        Engine::MeshBuilder quad("Quad");
        quad.AddQuad(Engine::Vector3(0, 0, 0), Engine::Vector3(0, 1, 0), Engine::Vector3(1, 1, 0),
                     Engine::Vector3(1, 0, 0));
        // The renderer starts with a material that no case expects, so a switcher that does
        // nothing fails every case.
        auto& renderer = mesh.AddComponent<Engine::MeshRenderer>(quad.Build(), other);
        auto& switcher = mesh.AddComponent<Graphics::PlatformDependentMaterialSwitcher>();
        switcher.defaultMaterial = fallback;
        switcher.overrides = c.overrides;
        // Activation is the moment of choice: by now the default and the overrides are in place,
        // and the check follows without a frame in between.
        mesh.SetActive(true);
        EXPECT_EQ(c.expected.get(), renderer.SharedMaterial(0)) << c.what;
    }
}

} // namespace
} // namespace Halvex::Tests
