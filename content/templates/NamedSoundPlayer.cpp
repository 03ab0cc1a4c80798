/*
 * Fills the app's named-sound player with its four banks of sounds, then points the match
 * manager's static hooks at it. A hook call carries only a sound's name; the player is found at
 * the moment of the call.
 */
#include "content/templates/NamedSoundPlayer.h"

#include "engine/core/Object.h"
#include "match/MatchManager.h"
#include "shell/NewAudioManager.h"

namespace Halvex::Content {

namespace {

using Engine::Audio::MixerGroup;
using Shell::NewAudioManager;
using Shell::Sound;

Sound MakeSound(const char* name, const char* clip, MixerGroup group, float volume, bool loop) {
    Sound s;
    s.name = name;
    s.clip.key = clip;
    s.mixer = group;
    s.volume = volume;
    s.loop = loop;
    return s;
}

// Turns a member function taking a name into a plain call. The player is looked up each time, not
// captured, so a call made while there is none does nothing.
template <class F> std::function<void(const std::string&)> Call(F f) {
    return [f](const std::string& name) {
        if (NewAudioManager* player = NewAudioManager::instance()) {
            (player->*f)(name);
        }
    };
}

} // namespace

void AddNamedSoundPlayer(Engine::Object& root) {
    auto& player = root.AddComponent<NewAudioManager>();
    player.BG = {MakeSound("MainBg", "Audio/Music/Menu_Music", MixerGroup::Music, 0.6f, true),
                 MakeSound("GamePlay", "Audio/Music/GamePlay_Music", MixerGroup::Music, 0.35f, true)};
    // Effects are requested by name, so a rename here, odd spelling included, must be matched by
    // the callers.
    player.Sfx = {MakeSound("BtnClick", "Audio/UI/UI_Click", MixerGroup::SFX, 0.7f, false),
                  MakeSound("GoalChant", "Audio/Match/Goal_Chant", MixerGroup::SFX, 0.9f, false),
                  MakeSound("GoalCommentry", "Audio/Match/Goal_Commentary", MixerGroup::SFX, 0.8f, false),
                  MakeSound("Spin", "Audio/UI/Spin_Tick", MixerGroup::SFX, 0.6f, false)};
    player.Intro = {MakeSound("Anthem1", "Audio/Music/Intro_Anthem_1", MixerGroup::Music, 0.7f, false),
                    MakeSound("Anthem2", "Audio/Music/Intro_Anthem_2", MixerGroup::Music, 0.7f, false)};
    player.Intro2 = {MakeSound("Walkout", "Audio/Match/Intro_Walkout", MixerGroup::SFX, 0.7f, false)};

    // These hooks belong to the class, not to one match, so setting them once serves matches built
    // later.
    auto& hooks = MatchEngine::MatchManager::Hooks;
    hooks.stopSFX = Call(&NewAudioManager::StopSFX);
    hooks.stopBG = Call(&NewAudioManager::StopBG);
    hooks.playBG = Call(&NewAudioManager::PlayBG);
}

} // namespace Halvex::Content
