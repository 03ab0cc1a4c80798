#pragma once
/// The app's persistent player of named sounds: menu and match music, clicks, the goal chant
/// and commentary, the spin tick, and two banks of stadium intros of which a random one plays.
/// Every sound gets its own audio source, made when the player is created so a call in the
/// first frame already finds it. The match-sound buckets are a separate player.

#include "engine/assets/AssetRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerGroup.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace Halvex::Shell {

struct Sound {
    /// The key callers use.
    std::string name;
    Engine::AssetRef<Engine::Audio::AudioClip> clip;
    Engine::Audio::MixerGroup mixer = Engine::Audio::MixerGroup::Master;
    float volume = 0.7f;
    float pitch = 1.0f;
    bool loop = false;
    Engine::Ref<Engine::Audio::AudioSource> source;

    /// Keeps `s` as this sound's source, with the sound's mixer group and loop flag; the clip
    /// follows once it has loaded.
    void SetSource(Engine::Audio::AudioSource& s);
    /// Starts the source at the sound's volume and pitch; nothing without a source.
    void Play();
    void Stop();
};

class NewAudioManager : public Engine::Component {
public:
    static NewAudioManager* instance() { return instance_.Get(); }

    std::vector<Sound> Sfx;
    std::vector<Sound> BG;
    std::vector<Sound> Intro;
    std::vector<Sound> Intro2;

    void PlayBG(const std::string& name);
    void StopBG(const std::string& name);
    void PlaySFX(const std::string& name);
    void StopSFX(const std::string& name);
    void PlayRandomIntro();
    void PlayRandomIntro2();
    /// Stops every sound of the first intro bank.
    void stoprandom1();
    /// The volume of the background source "BG_" + name, until its next PlayBG.
    void SetBGVol(const std::string& name, float vol);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void MakeAllSources();
    void MakeSources(std::vector<Sound>& bank, const char* prefix);

    static Engine::Ref<NewAudioManager> instance_;
};

} // namespace Halvex::Shell
