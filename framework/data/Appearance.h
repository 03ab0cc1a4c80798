/*
 * Each enum carries the numbers and a matching Engine::EnumInfo specialisation near the end
 * carries the names. The two are tied together only by hand, so a new member needs a line in both.
 * The four colour enums close with a count member, while the two model enums do not.
 */
#pragma once
/// The looks of a footballer in the database: values from 0 in declaration order, each
/// indexing a colour table or a model list of the graphics. `ParametersCount` counts the members
/// before it.

#include "engine/core/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Halvex::Data {

/// A footballer's skin tone, lightest first; indexes the skin gradient.
enum class SkinColor : int {
    SuperBright = 0,
    Bright = 1,
    LightBronze = 2,
    Bronze = 3,
    Dark = 4,
    SuperDark = 5,
    // The values run from 0 to 5 without a gap, which gives 6. It is written out by hand, so a
    // tone added before it has to raise it as well.
    ParametersCount = 6,
};

/// The hair models a footballer can wear.
enum class HairStyles : int {
    // Being 0, this is also what a value-initialised HairStyles{} holds.
    None = 0,
    ShortHair = 1,
    StylishHair = 2,
    StylishUnordinaryHair = 3,
    Mohawk = 4,
    BobMarley = 5,
    // No count member follows; the number of styles is 7, with None included.
    ShortItalian = 6,
};

/// Hair and facial-hair colours; indexes the hair colour list.
enum class HairColors : int {
    // There is no "none" colour: a value-initialised HairColors{} is Brown.
    Brown = 0,
    DarkBrown = 1,
    Black = 2,
    LightYellow = 3,
    Yellow = 4,
    Gray = 5,
    White = 6,
    Green = 7,
    DarkGreen = 8,
    Blue = 9,
    DarkBlue = 10,
    LightRed = 11,
    Red = 12,
    LightOrange = 13,
    Orange = 14,
    // Brown is 0 and Orange is 14, so 15 colours come before it.
    ParametersCount = 15,
};

/// The facial-hair models.
enum class FacialHairStyles : int {
    // No facial hair is a style of its own, so the values are 0 for none and 1 to 3 for the
    // models.
    None = 0,
    Mustache = 1,
    Goatee = 2,
    LongBeard = 3,
};

/// Boot colours; indexes the boot colour list.
enum class BootColor : int {
    // The same colour name has a different number in each enum: Black is 0 here, 1 for the sock
    // band and 2 for hair. A value cast from one enum to another therefore changes its colour.
    Black = 0,
    Red = 1,
    Orange = 2,
    Purple = 3,
    Cyan = 4,
    Gray = 5,
    White = 6,
    // Seven colours, 0 to 6; as an index it is one past the last colour.
    ParametersCount = 7,
};

/// The colour of the band worn over the socks; None for no band.
enum class SockAccessoryColor : int {
    // None takes part in the numbering, so the band colours start at 1.
    None = 0,
    Black = 1,
    Gray = 2,
    White = 3,
    // Counts None as well: four choices, three of them visible colours.
    ParametersCount = 4,
};

} // namespace Halvex::Data

// Placed outside Halvex::Data because a specialisation of an Engine template has to be declared in
// a namespace that encloses Engine.
template <> struct Engine::EnumInfo<Halvex::Data::SkinColor> {
    using E = Halvex::Data::SkinColor;
    // The array length is deduced from the pairs, so a forgotten member makes the table shorter
    // instead of leaving an empty slot. The count member is listed too: 7 pairs for 6 tones.
    static constexpr std::array MEMBERS{
        std::pair{E::SuperBright, std::string_view("SuperBright")},
        std::pair{E::Bright, std::string_view("Bright")},
        std::pair{E::LightBronze, std::string_view("LightBronze")},
        std::pair{E::Bronze, std::string_view("Bronze")},
        std::pair{E::Dark, std::string_view("Dark")},
        std::pair{E::SuperDark, std::string_view("SuperDark")},
        std::pair{E::ParametersCount, std::string_view("ParametersCount")},
    };
};

template <> struct Engine::EnumInfo<Halvex::Data::HairStyles> {
    using E = Halvex::Data::HairStyles;
    // Without a count member, the table size equals the number of styles, 7.
    static constexpr std::array MEMBERS{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::ShortHair, std::string_view("ShortHair")},
        std::pair{E::StylishHair, std::string_view("StylishHair")},
        std::pair{E::StylishUnordinaryHair, std::string_view("StylishUnordinaryHair")},
        std::pair{E::Mohawk, std::string_view("Mohawk")},
        std::pair{E::BobMarley, std::string_view("BobMarley")},
        std::pair{E::ShortItalian, std::string_view("ShortItalian")},
    };
};

template <> struct Engine::EnumInfo<Halvex::Data::HairColors> {
    using E = Halvex::Data::HairColors;
    // Sixteen pairs for fifteen colours; the last one names the count, not a colour.
    static constexpr std::array MEMBERS{
        std::pair{E::Brown, std::string_view("Brown")},
        std::pair{E::DarkBrown, std::string_view("DarkBrown")},
        std::pair{E::Black, std::string_view("Black")},
        std::pair{E::LightYellow, std::string_view("LightYellow")},
        std::pair{E::Yellow, std::string_view("Yellow")},
        std::pair{E::Gray, std::string_view("Gray")},
        std::pair{E::White, std::string_view("White")},
        std::pair{E::Green, std::string_view("Green")},
        std::pair{E::DarkGreen, std::string_view("DarkGreen")},
        std::pair{E::Blue, std::string_view("Blue")},
        std::pair{E::DarkBlue, std::string_view("DarkBlue")},
        std::pair{E::LightRed, std::string_view("LightRed")},
        std::pair{E::Red, std::string_view("Red")},
        std::pair{E::LightOrange, std::string_view("LightOrange")},
        std::pair{E::Orange, std::string_view("Orange")},
        std::pair{E::ParametersCount, std::string_view("ParametersCount")},
    };
};

template <> struct Engine::EnumInfo<Halvex::Data::FacialHairStyles> {
    using E = Halvex::Data::FacialHairStyles;
    // Four pairs, and each of them is a usable style.
    static constexpr std::array MEMBERS{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Mustache, std::string_view("Mustache")},
        std::pair{E::Goatee, std::string_view("Goatee")},
        std::pair{E::LongBeard, std::string_view("LongBeard")},
    };
};

template <> struct Engine::EnumInfo<Halvex::Data::BootColor> {
    using E = Halvex::Data::BootColor;
    // Eight pairs for seven boot colours, as the count member is listed.
    static constexpr std::array MEMBERS{
        std::pair{E::Black, std::string_view("Black")},
        std::pair{E::Red, std::string_view("Red")},
        std::pair{E::Orange, std::string_view("Orange")},
        std::pair{E::Purple, std::string_view("Purple")},
        std::pair{E::Cyan, std::string_view("Cyan")},
        std::pair{E::Gray, std::string_view("Gray")},
        std::pair{E::White, std::string_view("White")},
        std::pair{E::ParametersCount, std::string_view("ParametersCount")},
    };
};

template <> struct Engine::EnumInfo<Halvex::Data::SockAccessoryColor> {
    using E = Halvex::Data::SockAccessoryColor;
    // Five pairs: None, three colours and the count member.
    static constexpr std::array MEMBERS{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Black, std::string_view("Black")},
        std::pair{E::Gray, std::string_view("Gray")},
        std::pair{E::White, std::string_view("White")},
        std::pair{E::ParametersCount, std::string_view("ParametersCount")},
    };
};
