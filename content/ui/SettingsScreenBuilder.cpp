#include "content/ui/SettingsScreenBuilder.h"

#include "content/ui/ScreenButton.h"
#include "content/ui/UIBuilders.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/Image.h"
#include "engine/gui/Sprite.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "shell/NewAudioManager.h"
#include "shell/SettingsManager.h"
#include "shell/SettingsPanel.h"
#include "ui/gamepadinput/SnapLayer.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace Halvex::Content {

namespace {

using namespace UIBuild;
using Engine::Object;
using ImageRef = Engine::Ref<Engine::Gui::Image>;

constexpr float BUTTON_HEIGHT = 96.0f;
constexpr float ROW_GAP = 200.0f;
/// The buttons' sprites are tinted by this grey, so a hovered or focused one can light up.
constexpr Engine::Color BUTTON_TINT{0.85f, 0.85f, 0.85f, 1.0f};

/// A column of 16 pixels stretched over the button: `body`, with the first `bar` of them in
/// `barColor` (a strip along the button's top edge, an eighth of its height).
std::shared_ptr<Engine::Gui::Sprite> ButtonSprite(const char* name, Engine::Color32 body, Engine::Color32 barColor,
                                                  int bar) {
    constexpr int SIZE = 16;
    Engine::Image pixels(1, SIZE, body);
    for (int y = 0; y < bar; ++y) {
        pixels.Set(0, y, barColor);
    }
    auto texture = Engine::Texture::Create(std::move(pixels), Engine::TextureWrap::Clamp,
                                           Engine::TextureFilter::Point, name);
    return Engine::Gui::Sprite::Create(std::move(texture));
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

/// One option button of a row; its image is the one the settings highlight.
ImageRef Option(Object& row, const std::string& name, const std::string& label, float width, float x,
                Shell::SettingsManager& settings, std::function<void(Shell::SettingsManager&)> choose) {
    UI::InteractiveUIElement& button = ScreenButton(name, row, {width, BUTTON_HEIGHT}, {x, -40.0f}, label);
    Engine::Gui::Image* image = &FaceOf(button);
    image->SetColor(BUTTON_TINT);
    image->SetSprite(settings._OffBtnSprite);
    button.onClick.AddListener(Engine::CallbackList<>::Listener::FromCallable(
        &settings, [&settings, choose = std::move(choose)] { choose(settings); }));
    return ImageRef(image);
}

Object& Row(Object& card, const std::string& name, const std::string& title, float y) {
    Object& row = Centred(name, card, {1480.0f, 160.0f}, {0.0f, y});
    Object& caption = Centred("Caption", row, {1480.0f, 40.0f}, {0.0f, 56.0f});
    auto& text = Label(caption, title, 28.0f, SECONDARY_TEXT);
    text.SetAlignment(Engine::Gui::TextAnchor::MiddleLeft);
    return row;
}

/// Places `count` buttons of `width` centred in a row, 16 units apart: the x of button `i`.
float Column(int i, int count, float width) {
    const float step = width + 16.0f;
    return (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * step;
}

/// The app's click: the named-sound player's "BtnClick" source, which lives for the whole run
/// (none before the player has made its sources, as in a template built on its own).
Engine::Ref<Engine::Audio::AudioSource> ClickSource() {
    if (Shell::NewAudioManager* player = Shell::NewAudioManager::instance()) {
        for (const Shell::Sound& sound : player->Sfx) {
            if (sound.name == SETTINGS_CLICK_SOUND) {
                return sound.source;
            }
        }
    }
    return {};
}

} // namespace

Engine::Object& BuildSettingsScreen(Engine::Object& canvas) {
    Object& host = Stretched("SettingsPanel", canvas);
    // The focus layer comes first: enabling the screen makes the panel appear at once, and the
    // layer must be listening by then.
    auto& layer = host.AddComponent<UI::GamepadInput::SnapLayer>();
    auto& panel = host.AddComponent<Shell::SettingsPanel>();
    panel.appearSoundId = "PANEL_APPEAR";
    panel.disappearSoundId = "PANEL_DISAPPEAR";
    auto& settings = host.AddComponent<Shell::SettingsManager>();
    settings._OnBtnSprite = ButtonSprite("SettingOn", {43, 74, 102, 255}, {242, 194, 48, 255}, 2);
    settings._OffBtnSprite = ButtonSprite("SettingOff", {31, 58, 82, 255}, {31, 58, 82, 255}, 2);

    auto& group = PanelScreen(panel);
    Object& screen = group.GetObject();
    Object& card = DimmedCard(screen, 0.6f, {1600.0f, 820.0f}, SURFACE);
    Object& title = Centred("Title", card, {1000.0f, 96.0f}, {0.0f, 330.0f});
    Label(title, "SETTINGS", 64.0f, TEXT);

    const int levels = Engine::Graphics::Quality().Count();
    Object& quality = Row(card, "Quality", "GRAPHICS QUALITY", 170.0f);
    for (int q = 0; q < levels; ++q) {
        settings.QualityImage.push_back(Option(quality, "Quality" + std::to_string(q),
                                               Upper(Engine::Graphics::Quality().Name(q)), 232.0f,
                                               Column(q, levels, 232.0f), settings,
                                               [q](Shell::SettingsManager& s) { s.SetQuality(q); }));
    }
    Object& sfx = Row(card, "Sfx", "SOUND EFFECTS", 170.0f - ROW_GAP);
    settings.sfxImage = {Option(sfx, "SfxOn", "ON", 232.0f, Column(0, 6, 232.0f), settings,
                                [](Shell::SettingsManager& s) { s.SetSFX(true); }),
                         Option(sfx, "SfxOff", "OFF", 232.0f, Column(1, 6, 232.0f), settings,
                                [](Shell::SettingsManager& s) { s.SetSFX(false); })};
    Object& music = Row(card, "Music", "MUSIC", 170.0f - 2.0f * ROW_GAP);
    settings.musicImage = {Option(music, "MusicOn", "ON", 232.0f, Column(0, 6, 232.0f), settings,
                                  [](Shell::SettingsManager& s) { s.SetMusic(true); }),
                           Option(music, "MusicOff", "OFF", 232.0f, Column(1, 6, 232.0f), settings,
                                  [](Shell::SettingsManager& s) { s.SetMusic(false); })};

    UI::InteractiveUIElement& back = ScreenButton("BackButton", card, {240.0f, 112.0f}, {-616.0f, 330.0f}, "BACK");
    back.onClick.AddListener(
        Engine::CallbackList<>::Listener::FromCallable(&panel, [&panel] { panel.Close(); }));

    Hints(screen, "ENTER / A  SELECT    ESC / B  BACK");
    CancelGoesBack(host, panel, back);

    settings._ac = ClickSource();
    settings._cg = Engine::Ref<Engine::Gui::CanvasGroup>(&group);

    layer.targetPanel = &panel;
    layer.layer = static_cast<std::uint8_t>(SETTINGS_FOCUS_LAYER);
    layer.snapAtAppears = {Engine::Ref<Engine::Object>(&back.GetObject())};

    host.SetActive(false);
    return host;
}

} // namespace Halvex::Content
