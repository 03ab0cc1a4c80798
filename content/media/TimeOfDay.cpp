#include "content/media/TimeOfDay.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

#include <string>

namespace Halvex::Content {

namespace {

using Engine::Color;
using Engine::Vector3;

struct Look {
    Vector3 sunEuler;
    Color sun;
    float sunIntensity;
    float shadowStrength;
    Color ambient;
    Color sky;
    Color horizon;
    Color ground;
    Color sunDisc;
    Color fog;
    float fogStart;
    float fogEnd;
};

Look LookOf(DayTime time) {
    switch (time) {
    case DayTime::Morning:
        // Low in the east behind the far stand's end, warm.
        return Look{Vector3(24, 62, 0),
                    Color{1.0f, 0.88f, 0.72f, 1},
                    0.95f,
                    0.8f,
                    Color{0.36f, 0.38f, 0.45f, 1},
                    Color{0.36f, 0.56f, 0.86f, 1},
                    Color{0.92f, 0.83f, 0.72f, 1},
                    Color{0.3f, 0.3f, 0.3f, 1},
                    Color{1.0f, 0.85f, 0.6f, 1},
                    Color{0.8f, 0.78f, 0.74f, 1},
                    160.0f,
                    700.0f};
    case DayTime::Afternoon:
        return Look{Vector3(52, -35, 0),
                    Color{1.0f, 0.97f, 0.9f, 1},
                    0.9f,
                    0.85f,
                    Color{0.38f, 0.4f, 0.45f, 1},
                    Color{0.22f, 0.45f, 0.85f, 1},
                    Color{0.72f, 0.82f, 0.93f, 1},
                    Color{0.3f, 0.32f, 0.3f, 1},
                    Color{1.0f, 0.95f, 0.85f, 1},
                    Color{0.7f, 0.78f, 0.88f, 1},
                    200.0f,
                    900.0f};
    case DayTime::Night:
        // The floodlights together: a key light from high above the main stand.
        return Look{Vector3(62, 20, 0),
                    Color{0.92f, 0.94f, 1.0f, 1},
                    0.38f,
                    0.5f,
                    Color{0.11f, 0.12f, 0.16f, 1},
                    Color{0.02f, 0.03f, 0.08f, 1},
                    Color{0.1f, 0.12f, 0.2f, 1},
                    Color{0.03f, 0.03f, 0.04f, 1},
                    Color{0.0f, 0.0f, 0.0f, 1},
                    Color{0.06f, 0.07f, 0.11f, 1},
                    120.0f,
                    500.0f};
    }
    return LookOf(DayTime::Afternoon);
}

} // namespace

void ApplyTimeOfDay(DayTime time, const Stadium& stadium, Engine::RenderSettings& settings,
                    Engine::Object* parent) {
    Look look = LookOf(time);
    Engine::Object& sun = Engine::Object::Create("MainLight", parent);
    sun.GetTransform().SetEulerAngles(look.sunEuler);
    auto& light = sun.AddComponent<Engine::Light>();
    light.SetType(Engine::LightType::Directional);
    light.SetColor(look.sun);
    light.SetIntensity(look.sunIntensity);
    light.SetShadows(Engine::LightShadows::Soft);
    light.SetShadowStrength(look.shadowStrength);

    settings.ambientColor = look.ambient;
    settings.fog = true;
    settings.fogColor = look.fog;
    settings.fogStart = look.fogStart;
    settings.fogEnd = look.fogEnd;
    auto sky = Engine::Material::Create(Engine::BuiltinShaders::SKY, "Sky");
    sky->SetColor("_SkyColor", look.sky);
    sky->SetColor("_HorizonColor", look.horizon);
    sky->SetColor("_GroundColor", look.ground);
    sky->SetColor("_SunColor", look.sunDisc);
    settings.skyMaterial = sky;

    bool night = time == DayTime::Night;
    if (stadium.lampMaterial) {
        if (night) {
            stadium.lampMaterial->EnableKeyword("_EMISSION");
            stadium.lampMaterial->SetColor("_EmissionColor", Color{1.0f, 0.97f, 0.88f, 1});
        } else {
            stadium.lampMaterial->DisableKeyword("_EMISSION");
        }
    }
    if (!night) {
        return;
    }
    // Each tower lights the quarter of the pitch nearest to it, so the pitch is bright and the
    // stands behind it fall off into the dark.
    int index = 0;
    for (Engine::Object* bank : stadium.lampBanks) {
        Vector3 from = bank->GetTransform().Position();
        Vector3 aim(
            from.x < stadium.pitchCentre.x ? stadium.pitchCentre.x * 0.55f : stadium.pitchCentre.x * 1.45f, 0,
            from.z < stadium.pitchCentre.z ? stadium.pitchCentre.z * 0.6f : stadium.pitchCentre.z * 1.4f);
        Engine::Object& spot = Engine::Object::Create("Spot" + std::to_string(index++), parent);
        spot.GetTransform().SetPosition(from);
        spot.GetTransform().SetRotation(Engine::LookRotation(aim - from));
        auto& l = spot.AddComponent<Engine::Light>();
        l.SetType(Engine::LightType::Spot);
        l.SetColor(Color{1.0f, 0.96f, 0.86f, 1});
        l.SetIntensity(0.9f);
        l.SetRange(170.0f);
        l.SetSpotAngle(46.0f);
        l.SetShadows(Engine::LightShadows::None);
    }
}

} // namespace Halvex::Content
