/*
 * Plays sounds by name from separate banks and stays alive across scene changes. On creation the
 * player claims the single live instance and gives each sound a child object with its own source,
 * while the clip loads in the background and is handed over later. Calls by name search one bank
 * and do nothing when the name is unknown. The start hook adds sources for sounds that came later
 * and applies the stored settings.
 */
#include "shell/NewAudioManager.h"

#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "shell/SettingsManager.h"

namespace Halvex::Shell {

using Engine::Audio::AudioClip;
using Engine::Audio::AudioSource;

Engine::Ref<NewAudioManager> NewAudioManager::instance_;

namespace {

// Of two sounds with the same name, the first is found. The pointer leads into the bank's own
// storage, so it must not be kept across a change to the vector.
Sound* Find(std::vector<Sound>& bank, const std::string& name) {
    for (Sound& s : bank) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

/// Hands the clip to the source once it has loaded; a source gone meanwhile takes nothing.
Engine::Task<void> LoadClip(Engine::AssetRef<AudioClip> clip, Engine::Ref<AudioSource> source) {
    // The parameters are taken by value because the coroutine can outlive the call that spawned
    // it; references could dangle.
    Engine::Asset<AudioClip> loaded;
    // `SetSource` does not wait for this task, so a failed load is caught and logged here, and the
    // source stays without a clip.
    try {
        loaded = co_await clip.LoadAsync();
    } catch (const std::exception& e) {
        Engine::Log::Warning("[NewAudioManager] {0}: {1}", clip.key, e.what());
        co_return;
    }
    if (AudioSource* s = source.Get()) {
        s->SetClip(loaded);
    }
}

} // namespace

void Sound::SetSource(AudioSource& s) {
    source = Engine::Ref<AudioSource>(&s);
    s.SetOutputGroup(mixer);
    s.SetLoop(loop);
    if (!clip.key.empty()) {
        Engine::Spawn(LoadClip(clip, source));
    }
}

void Sound::Play() {
    if (AudioSource* s = source.Get()) {
        s->SetVolume(volume);
        s->SetPitch(pitch);
        s->Play();
    }
}

void Sound::Stop() {
    if (AudioSource* s = source.Get()) {
        s->Stop();
    }
}

void NewAudioManager::OnCreate() {
    NewAudioManager* live = instance_.Get();
    // A second player destroys its whole object and makes no sources; the first one remains the
    // instance.
    if (live != nullptr && live != this) {
        Engine::Destroy(&GetObject());
        return;
    }
    instance_ = Engine::Ref<NewAudioManager>(this);
    if (Engine::World* world = Engine::World::Active()) {
        world->MarkPersistent(GetObject());
    }
    // Made at creation, not at start: the menu's first frame already stops and plays by name.
    MakeAllSources();
}

void NewAudioManager::MakeAllSources() {
    MakeSources(BG, "BG_");
    MakeSources(Sfx, "Sfx_");
    MakeSources(Intro, "Intro_");
    MakeSources(Intro2, "Intro2_");
}

void NewAudioManager::OnStart() {
    // Sounds given after creation (outside a template's build) get theirs now.
    MakeAllSources();
    // The stored switches hold from the first sound on, not only once the settings panel opens.
    SettingsManager::ApplyStoredSettings();
}

void NewAudioManager::MakeSources(std::vector<Sound>& bank, const char* prefix) {
    for (Sound& sound : bank) {
        // Lets both the creation and the start hook run this without giving a sound two sources.
        if (sound.source.Get() != nullptr) {
            continue;
        }
        // The prefix is part of a contract: "BG_" and "MainBg" make "BG_MainBg", the child name
        // `SetBGVol` searches for.
        Engine::Object& child = Engine::Object::Create(prefix + sound.name, &GetObject());
        sound.SetSource(child.AddComponent<AudioSource>());
    }
}

void NewAudioManager::PlayBG(const std::string& name) {
    if (Sound* s = Find(BG, name)) {
        s->Play();
    }
}

void NewAudioManager::StopBG(const std::string& name) {
    if (Sound* s = Find(BG, name)) {
        s->Stop();
    }
}

void NewAudioManager::PlaySFX(const std::string& name) {
    if (Sound* s = Find(Sfx, name)) {
        s->Play();
    }
}

void NewAudioManager::StopSFX(const std::string& name) {
    if (Sound* s = Find(Sfx, name)) {
        s->Stop();
    }
}

void NewAudioManager::PlayRandomIntro() {
    if (!Intro.empty()) {
        // The size is passed as the upper bound, so this relies on `Range` leaving it out: three
        // intros give indices 0 to 2.
        Intro[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(Intro.size())))].Play();
    }
}

void NewAudioManager::PlayRandomIntro2() {
    if (!Intro2.empty()) {
        Intro2[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(Intro2.size())))].Play();
    }
}

void NewAudioManager::stoprandom1() {
    for (Sound& s : Intro) {
        s.Stop();
    }
}

void NewAudioManager::SetBGVol(const std::string& name, float vol) {
    Engine::Object* child = GetObject().FindChild("BG_" + name);
    if (child == nullptr) {
        return;
    }
    // Changes only the source; the sound's own `volume` is untouched, and `Sound::Play` sets it
    // again.
    if (AudioSource* s = child->GetComponent<AudioSource>()) {
        s->SetVolume(vol);
    }
}

} // namespace Halvex::Shell
