/*
 * Gives test data types for the asset reader: fields are handed to an AssetFields visitor by
 * mutable reference together with a key string, so the visitor can fill the object in place. A
 * field the visitor leaves alone keeps the initializer written beside it. Derived records and
 * entries call their base's Describe before adding their own fields. The EnumInfo specializations
 * pair enumerators with their names and stand ahead of the types that hold those enums, because a
 * specialization must be declared before the first use that would instantiate the template.
 */
#pragma once
/// Asset types shaped like the game's: a team database with back-references, a settings
/// singleton with every field kind, and a polymorphic record family.

#include "engine/assets/AssetFields.h"
#include "engine/assets/AssetKey.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Gradient.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/core/MathTypes.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Halvex::Tests::Samples {

enum class DayTimes { Morning, Afternoon, Night };
// The values are single bits, so a combination fits the unsigned base: GK and LB together are 1 +
// 4 = 5, which equals no enumerator. Zero is not an enumerator either.
enum class Positions : unsigned { GK = 1, CB = 2, LB = 4, RB = 8, ST = 16 };
/// No EnumInfo: read from numbers only.
enum class Unnamed { First = 3, Second = 7 };

} // namespace Halvex::Tests::Samples

template <> struct Engine::EnumInfo<Halvex::Tests::Samples::DayTimes> {
    using E = Halvex::Tests::Samples::DayTimes;
    static constexpr std::array MEMBERS{std::pair{E::Morning, std::string_view("Morning")},
                                        std::pair{E::Afternoon, std::string_view("Afternoon")},
                                        std::pair{E::Night, std::string_view("Night")}};
};

template <> struct Engine::EnumInfo<Halvex::Tests::Samples::Positions> {
    using E = Halvex::Tests::Samples::Positions;
    // A combined value such as 5 has no pair here. An enumerator added to Positions needs its pair
    // added by hand, as the compiler does not tie the two lists together.
    static constexpr std::array MEMBERS{
        std::pair{E::GK, std::string_view("GK")}, std::pair{E::CB, std::string_view("CB")},
        std::pair{E::LB, std::string_view("LB")}, std::pair{E::RB, std::string_view("RB")},
        std::pair{E::ST, std::string_view("ST")}};
};

namespace Halvex::Tests::Samples {

// Declared ahead because players point to their team and the team holds its players; weak_ptr
// accepts an incomplete type as a member.
class TeamEntry;

class LogoEntry : public Engine::DataAsset {
public:
    Engine::Color color1;
    void Describe(Engine::AssetFields& f) override { f.Field("TeamLogoColor1", color1); }
};

class PlayerEntry : public Engine::DataAsset {
public:
    int id = 0;
    // Weak, since the team already owns its players through shared_ptr: a shared_ptr back would
    // form a cycle and neither side would be freed. lock() gives null once the team is gone.
    std::weak_ptr<TeamEntry> team;
    std::string name = "Unnamed";
    int height = 180;
    int shootPower = 50;

    void Describe(Engine::AssetFields& f) override {
        // The string is the key and need not match the member or its case ("id" but "Name"), so
        // renaming a member keeps the format while editing a string changes it.
        f.Field("id", id);
        f.Field("team", team);
        f.Field("Name", name);
        f.Field("height", height);
        f.Field("shootPower", shootPower);
    }
};

/// A player entry with one more field, to show that derived types read their base's fields.
class SkillSchema : public PlayerEntry {
public:
    Positions position = Positions::GK;
    void Describe(Engine::AssetFields& f) override {
        // The qualified call runs the base version; a plain Describe(f) would enter this override
        // again without end.
        PlayerEntry::Describe(f);
        f.Field("position", position);
    }
};

class TeamEntry : public Engine::DataAsset {
public:
    std::string teamName = "New Team";
    std::shared_ptr<LogoEntry> teamLogo;
    std::vector<std::shared_ptr<PlayerEntry>> players;
    // Differs from the enum's zero value, Morning, so a field left untouched can be told from one
    // reset to zero.
    DayTimes favouriteTime = DayTimes::Afternoon;

    void Describe(Engine::AssetFields& f) override {
        f.Field("TeamName", teamName);
        f.Field("TeamLogo", teamLogo);
        f.Field("Players", players);
        f.Field("FavouriteTime", favouriteTime);
    }
};

/// A polymorphic record family, held by pointer with "$type" inside.
class Shape : public Engine::DataRecord {
public:
    float scale = 1.0f;
    // Virtual, so a call through a Shape pointer reaches the Circle or Box version and covers the
    // derived fields too.
    void Describe(Engine::AssetFields& f) override { f.Field("Scale", scale); }
};

class Circle : public Shape {
public:
    float radius = 0.5f;
    void Describe(Engine::AssetFields& f) override {
        Shape::Describe(f);
        f.Field("Radius", radius);
    }
};

class Box : public Shape {
public:
    Engine::Vector2 size{1.0f, 1.0f};
    void Describe(Engine::AssetFields& f) override {
        Shape::Describe(f);
        f.Field("Size", size);
    }
};

/// A record held by value.
struct Zone {
    std::string label = "zone";
    Engine::Vector2 size{2.0f, 3.0f};
    bool enabled = true;

    void Describe(Engine::AssetFields& f) {
        f.Field("Label", label);
        f.Field("Size", size);
        f.Field("Enabled", enabled);
    }
    // Compares label, size and enabled in turn. A new member joins the equality by itself but must
    // be added to Describe by hand.
    friend bool operator==(const Zone&, const Zone&) = default;
};

/// A keyed table: its JSON form is the array of entries itself.
struct TimeEntry {
    DayTimes id = DayTimes::Morning;
    float val = 0.0f;

    void Describe(Engine::AssetFields& f) {
        f.Field("Id", id);
        f.Field("Val", val);
    }
};

struct TimeTable {
    std::vector<TimeEntry> entries;
    // AsValue takes no key, so the table adds no object level around its entries. Nothing here
    // rejects two entries with the same Id.
    void Describe(Engine::AssetFields& f) { f.AsValue(entries); }
};

} // namespace Halvex::Tests::Samples

namespace Halvex::Tests::Samples::EngineOptions {

class EngineSettings : public Engine::DataAsset {
public:
    int passCount = 4;
    float shootPower = 12.5f;
    double precise = 0.25;
    bool useAssist = true;
    std::string title = "default";
    DayTimes dayTime = DayTimes::Morning;
    Positions preferred = Positions::ST;
    Unnamed unnamed = Unnamed::First;
    Engine::Vector3 kickOffSpot{0.0f, 0.0f, 0.0f};
    Engine::Vector4 weights{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Quaternion facing{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Color tint;
    Engine::Color accent;
    // Starts non-empty, so replacing and appending give different results: reading a single 3
    // would leave {3} or {1, 2, 3}.
    std::vector<int> thresholds{1, 2};
    // This vector packs its elements as bits, so an element is reached through a proxy and cannot
    // bind to a bool&.
    std::vector<bool> switches;
    Zone mainZone;
    std::vector<Zone> zones;
    // Null until set. Sole ownership also makes EngineSettings non-copyable.
    std::unique_ptr<Shape> shape;
    std::vector<std::shared_ptr<Shape>> shapes;
    TimeTable speedByTime;
    Engine::KeyframeCurve shootPowerByDistanceCurve{{0.0f, 1.0f}, {10.0f, 2.0f}};
    Engine::Gradient skinColors;
    Engine::AssetKey ballTemplate;
    std::shared_ptr<TeamEntry> defaultTeam;

    void Describe(Engine::AssetFields& f) override {
        f.Field("PassCount", passCount);
        f.Field("ShootPower", shootPower);
        f.Field("Precise", precise);
        f.Field("UseAssist", useAssist);
        f.Field("Title", title);
        f.Field("DayTime", dayTime);
        f.Field("Preferred", preferred);
        f.Field("Unnamed", unnamed);
        f.Field("KickOffSpot", kickOffSpot);
        f.Field("Weights", weights);
        f.Field("Facing", facing);
        f.Field("Tint", tint);
        f.Field("Accent", accent);
        f.Field("Thresholds", thresholds);
        f.Field("Switches", switches);
        f.Field("MainZone", mainZone);
        f.Field("Zones", zones);
        f.Field("Shape", shape);
        f.Field("Shapes", shapes);
        f.Field("SpeedByTime", speedByTime);
        f.Field("ShootPowerByDistanceCurve", shootPowerByDistanceCurve);
        f.Field("SkinColors", skinColors);
        f.Field("BallTemplate", ballTemplate);
        f.Field("DefaultTeam", defaultTeam);
    }
};

} // namespace Halvex::Tests::Samples::EngineOptions
