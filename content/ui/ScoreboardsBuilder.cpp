/*
 * Builds the three boards laid over a running match: the small live score at the top left, the
 * large score with its scorers at the top centre, and the statistics pop-up at the bottom. Each
 * builder makes a host with a panel component, hangs the visible parts under the screen object
 * from PanelScreen, and stores pointers to the changing texts and images in the panel, which fills
 * them later. The boards take no pointer input. Scorer rows come from a template, so
 * RegisterScoreboardTemplates has to run before the large board needs its first row.
 */
#include "content/ui/ScoreboardsBuilder.h"

#include "content/ui/UIBuilders.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/assets/ResourceStore.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Image.h"
#include "engine/gui/LayoutElement.h"
#include "engine/gui/LayoutGroup.h"
#include "engine/gui/Mask.h"
#include "engine/gui/RectTransform.h"
#include "engine/render/MaterialAsset.h"
#include "ui/InteractiveUIElement.h"
#include "ui/SquadPosition.h"
#include "ui/graphics/TeamLogoMaterial.h"
#include "ui/matchthemes/BigScorePanel.h"
#include "ui/matchthemes/LiveScoreboardPanel.h"
#include "ui/matchthemes/LiveStatistics.h"
#include "ui/matchthemes/ScoreboardScorerMember.h"

namespace Halvex::Content {

namespace {

using namespace UIBuild;
using Engine::Object;
using Engine::Vector2;

constexpr float MARGIN = MATCH_SCREEN_MARGIN;
// Slightly see-through, so the pitch still shows faintly behind a board, while the score box is
// opaque.
const Engine::Color BOARD{0.055f, 0.102f, 0.141f, 0.92f};
const Engine::Color SCORE_BOX{0.96f, 0.96f, 0.96f, 1.0f};
const Engine::Color RULE{1.0f, 1.0f, 1.0f, 0.16f};

/// A child of `parent` anchored at its left edge, `left` units in, vertically centred.
Object& FromLeft(const std::string& name, Object& parent, float left, const Vector2& size) {
    Object& o = Object::Create(name, &parent);
    auto& rect = o.AddComponent<Engine::Gui::RectTransform>();
    // Both anchors meet in one point, so the size delta is the full size and not an addition to
    // the parent's. The left pivot makes the position name the child's left edge instead of its
    // centre.
    rect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rect.SetPivot({0.0f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition({left, 0.0f});
    return o;
}

/// A panel host of `size` hung from the canvas's top edge at `anchorX` (0 left, 0.5 centre).
Object& HungFromTop(const std::string& name, Object& canvas, float anchorX, const Vector2& position, const Vector2& size) {
    Object& o = Object::Create(name, &canvas);
    auto& rect = o.AddComponent<Engine::Gui::RectTransform>();
    rect.SetAnchors({anchorX, 1.0f}, {anchorX, 1.0f});
    // The pivot follows the anchor, so the same function serves a board flush with the left edge
    // and one centred on the canvas. Positions need a negative y to move down from the top edge.
    rect.SetPivot({anchorX, 1.0f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return o;
}

// The text starts empty because a panel normally writes it; fixed texts such as the dash are set
// on the returned label.
Engine::Gui::Text& AlignedLabel(Object& o, float size, const Engine::Color& color, Engine::Gui::TextAnchor anchor) {
    auto& label = Label(o, "", size, color);
    label.SetAlignment(anchor);
    return label;
}

/// The authored look of a colour bar until the kits come: the neutral bar material.
void ColourBar(Object& o, Engine::Ref<Engine::Gui::Image>& slot) {
    auto& image = o.AddComponent<Engine::Gui::Image>();
    image.SetRaycastTarget(false);
    // Registered ahead of the material lookup so that the shaders are known by the time the
    // material is used. This runs for each bar, so registering again has to stay harmless.
    UI::Graphics::TeamLogoMaterial::RegisterShaders();
    // If the material is not found, the image keeps its default one, and the slot is still set so
    // the panel has a bar to colour.
    if (auto asset = Engine::ResourceStore::Get<Engine::MaterialAsset>("Materials/UI/ScoreboardColors")) {
        image.SetMaterial(asset->GetMaterial());
    }
    slot = &image;
}

void BuildLiveScoreboard(Object& canvas) {
    constexpr float ROW = LIVE_BOARD_HEIGHT;
    constexpr float BAR = 12.0f;
    // Room for the longest names of the database on one line at the smallest size.
    constexpr float NAME = 376.0f;
    constexpr float SCORE = 168.0f;
    constexpr float CLOCK = 144.0f;
    // The host's width is the sum of its parts: 24 for the bars, 752 for the names, 168 for the
    // score and 144 for the clock, 1088 in all. A new part must be added here as well as to the
    // running x below.
    Object& host = HungFromTop("LiveScoreboard", canvas, 0.0f, {MARGIN, -MARGIN},
                               {2 * BAR + 2 * NAME + SCORE + CLOCK, ROW});
    auto& panel = host.AddComponent<UI::MatchThemes::LiveScoreboardPanel>();
    auto& group = PanelScreen(panel);
    group.SetBlocksRaycasts(false);
    Object& screen = group.GetObject();
    // The backing stops at 944, where the clock begins, since the clock has a fill of its own. It
    // is created first so that the parts after it draw on top.
    Object& body = FromLeft("Body", screen, 0.0f, {2 * BAR + 2 * NAME + SCORE, ROW});
    Fill(body, BOARD);

    // x is the left edge of the next part and must grow by each part's full width. It passes 12,
    // 388, 556, 932 and 944; names are inset by 16 on both sides, so the home name covers 28 to
    // 372.
    float x = 0.0f;
    ColourBar(FromLeft("HomeTeamColors", screen, x, {BAR, ROW}), panel.homeTeamColors);
    x += BAR;
    // A broadcast board writes each name on one line; a long one is written smaller.
    panel.homeTeamName = &AlignedLabel(FromLeft("HomeTeamName", screen, x + 16.0f, {NAME - 32.0f, ROW}), 32.0f,
                                       TEXT, Engine::Gui::TextAnchor::MiddleRight);
    panel.homeTeamName->SetWrap(false);
    x += NAME;
    // Eight units lower than the board, which leaves a strip of 4 above and below. Inside, the
    // shares 0.42, 0.16 and 0.42 add up to the whole box, so the away score starts at 0.58.
    Object& scoreBox = FromLeft("ScoreBox", screen, x, {SCORE, ROW - 8.0f});
    Fill(scoreBox, SCORE_BOX);
    panel.homeScoreText = &AlignedLabel(FromLeft("HomeScore", scoreBox, 0.0f, {SCORE * 0.42f, ROW - 8.0f}), 40.0f,
                                        ON_ACCENT, Engine::Gui::TextAnchor::MiddleCenter);
    AlignedLabel(FromLeft("Dash", scoreBox, SCORE * 0.42f, {SCORE * 0.16f, ROW - 8.0f}), 40.0f, ON_ACCENT,
                 Engine::Gui::TextAnchor::MiddleCenter)
        .SetText("-");
    panel.awayScoreText = &AlignedLabel(FromLeft("AwayScore", scoreBox, SCORE * 0.58f, {SCORE * 0.42f, ROW - 8.0f}),
                                        40.0f, ON_ACCENT, Engine::Gui::TextAnchor::MiddleCenter);
    x += SCORE;
    // Aligned left, while the home name is aligned right, so both names sit against the score
    // whatever their length.
    panel.awayTeamName = &AlignedLabel(FromLeft("AwayTeamName", screen, x + 16.0f, {NAME - 32.0f, ROW}), 32.0f,
                                       TEXT, Engine::Gui::TextAnchor::MiddleLeft);
    panel.awayTeamName->SetWrap(false);
    x += NAME;
    ColourBar(FromLeft("AwayTeamColors", screen, x, {BAR, ROW}), panel.awayTeamColors);
    x += BAR;
    Object& clock = FromLeft("Clock", screen, x, {CLOCK, ROW});
    Fill(clock, ACCENT);
    panel.timeCounter = &AlignedLabel(clock, 32.0f, ON_ACCENT, Engine::Gui::TextAnchor::MiddleCenter);
}

Object& ScorerHolder(const std::string& name, Object& parent, float x) {
    // The height is exactly three rows with two gaps: 3 * 32 + 2 * 8 = 112. A fourth row would
    // start at 120, past the lower edge, where the mask cuts it off. Change this together with
    // ROW_HEIGHT and the spacing.
    Object& holder = Centred(name, parent, {560.0f, 112.0f}, {x, -84.0f});
    holder.AddComponent<Engine::Gui::Mask>();
    auto& column = holder.AddComponent<Engine::Gui::VerticalLayoutGroup>();
    column.SetSpacing(8.0f);
    column.SetChildForceExpandHeight(false);
    // Rows fill from the top, so a lone scorer stands directly under the rule instead of in the
    // middle of the holder.
    column.SetChildAlignment(Engine::Gui::TextAnchor::UpperCenter);
    return holder;
}

void BuildBigScoreboard(Object& canvas) {
    Object& host = HungFromTop("BigScoreboard", canvas, 0.5f, {0.0f, -MARGIN}, {1344.0f, 300.0f});
    auto& panel = host.AddComponent<UI::MatchThemes::BigScorePanel>();
    // Only the key is stored here; the rows themselves come from BuildScorerRow through the
    // template registered under it.
    panel.scorerElementAsset = Engine::TemplateRef(SCORER_ROW_TEMPLATE);
    auto& group = PanelScreen(panel);
    group.SetBlocksRaycasts(false);
    Object& screen = group.GetObject();
    Fill(Stretched("Body", screen), BOARD);

    for (int side = 0; side < 2; ++side) {
        // One set of offsets serves both sides, mirrored by the sign. From the centre outwards the
        // score covers 32 to 176, the name 200 to 504 and the logo 520 to 648, inside a half width
        // of 672.
        const float sign = side == 0 ? -1.0f : 1.0f;
        Object& logo = Centred(side == 0 ? "HomeTeamLogo" : "AwayTeamLogo", screen, {128.0f, 128.0f},
                               {sign * 584.0f, 72.0f});
        auto& image = logo.AddComponent<Engine::Gui::Image>();
        image.SetRaycastTarget(false);
        (side == 0 ? panel.homeTeamLogo : panel.awayTeamLogo) = &image;
        Object& name = Centred(side == 0 ? "HomeTeamName" : "AwayTeamName", screen, {304.0f, 96.0f},
                               {sign * 352.0f, 80.0f});
        auto& label = Label(name, "", 40.0f, TEXT);
        label.SetWrap(true);
        (side == 0 ? panel.homeTeamName : panel.awayTeamName) = &label;
        Object& score = Centred(side == 0 ? "HomeScore" : "AwayScore", screen, {144.0f, 96.0f}, {sign * 104.0f, 80.0f});
        (side == 0 ? panel.homeScoreText : panel.awayScoreText) = &Label(score, "", 80.0f, TEXT);
    }
    Label(Centred("Dash", screen, {64.0f, 96.0f}, {0.0f, 80.0f}), "-", 80.0f, TEXT);
    Object& clock = Centred("Clock", screen, {144.0f, 40.0f}, {0.0f, 8.0f});
    Fill(clock, ACCENT);
    panel.timeCounter = &Label(clock, "", 28.0f, ON_ACCENT);
    // The rule parts the score from the scorers: the clock ends at -12 above it and the scorer
    // holders begin at -28 below it.
    Fill(Centred("Rule", screen, {1248.0f, 2.0f}, {0.0f, -20.0f}), RULE);
    panel.homeScorerHolder = &ScorerHolder("HomeScorers", screen, -320.0f);
    panel.awayScorerHolder = &ScorerHolder("AwayScorers", screen, 320.0f);
}

/// Three goals a side show at once; the board is as low as the tactic indicators allow.
constexpr float ROW_HEIGHT = 32.0f;

Object& BuildScorerRow() {
    Object& row = Object::Create("ScoreboardScorer");
    auto& rect = row.AddComponent<Engine::Gui::RectTransform>();
    rect.SetSizeDelta({560.0f, ROW_HEIGHT});
    auto& size = row.AddComponent<Engine::Gui::LayoutElement>();
    // States the row's height to the column that lays it out; it has to agree with the size delta
    // above and with the holder's height.
    size.SetPreferredHeight(ROW_HEIGHT);
    auto& group = row.AddComponent<Engine::Gui::CanvasGroup>();
    // A row starts invisible and is brought in by its appear fade, 0.25 seconds up to full.
    // Starting at full alpha would show it before the fade had begun.
    group.SetAlpha(0.0f);
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);
    auto& element = row.AddComponent<UI::InteractiveUIElement>();
    element.isInteractionEverEnabled = false;
    // The element and both fades work on this one group, so appearing and disappearing change the
    // same alpha.
    element.canvasGroup = &group;
    element.rectTransform = &rect;
    element.appearAnimation.push_back(Fade(group, "AppearAnimation", 0.25f, 1.0f));
    element.disappearAnimation.push_back(Fade(group, "DisappearAnimation", 0.2f, 0.0f));
    auto& member = row.AddComponent<UI::Events::ScoreboardScorerMember>();
    member.TargetElement = &element;
    // The minute is right-aligned and ends at 96, the name starts at 112, so the two stay 16 units
    // apart whether the minute is short or long.
    member.minuteText = &AlignedLabel(FromLeft("Minute", row, 0.0f, {96.0f, ROW_HEIGHT}), 28.0f, ACCENT,
                                      Engine::Gui::TextAnchor::MiddleRight);
    auto& name = AlignedLabel(FromLeft("ScorerName", row, 112.0f, {448.0f, ROW_HEIGHT}), 28.0f, TEXT,
                              Engine::Gui::TextAnchor::MiddleLeft);
    name.SetFontStyle(Engine::FontStyle::Sans);
    member.scorerNameText = &name;
    return row;
}

/// The statistics the pop-up draws among, with their weights: the team figures a little more
/// often than the players'.
void AddStatisticOptions(UI::MatchThemes::LiveStatistics& popup) {
    using T = UI::MatchThemes::StatisticsType;
    constexpr int TEAM = 10;
    constexpr int PLAYER = 8;
    // Six team figures at 10 and six player figures at 8 make 108, so team figures take 60 of 108
    // parts, about 56 percent, and a single player figure 8, about 7 percent. Adding an option
    // lowers the share of the others.
    popup.options = {{T::TeamPossession, TEAM},        {T::TeamAttempts, TEAM},
                     {T::TeamPassing, TEAM},           {T::TeamRunDistance, TEAM},
                     {T::PlayerBestRunDistance, PLAYER}, {T::PlayerBestDribblingDistance, PLAYER},
                     {T::PlayerAttemps, PLAYER},       {T::PlayerPassing, PLAYER},
                     {T::PlayerRating, PLAYER},        {T::PlayerBallWinning, PLAYER},
                     {T::TeamBallWinning, TEAM},       {T::TeamBallLosing, TEAM}};
}

void BuildPlayerFace(Object& holder, UI::MatchThemes::LiveStatistics::PlayerFace& face) {
    // The card is a child that fills the holder, and it is the card that goes into playerHolders,
    // so the face's contents can be switched apart from the holder itself.
    Object& card = Stretched("Face", holder);
    face.playerHolders.emplace_back(&card);
    // Offsets assume the 320 wide holder made by BuildLiveStatistics: the rating covers -160 to
    // -88 and the texts -80 to 160.
    Object& overall = Centred("Overall", card, {72.0f, 56.0f}, {-124.0f, 0.0f});
    Fill(overall, ACCENT);
    face.overallText = &Label(overall, "", 32.0f, ON_ACCENT);
    auto& name = AlignedLabel(Centred("PlayerName", card, {240.0f, 40.0f}, {40.0f, 18.0f}), 24.0f, TEXT,
                              Engine::Gui::TextAnchor::MiddleLeft);
    // The position stands only 2 units below the name, so a second line of name would run into it.
    name.SetWrap(false);
    face.playerName = &name;
    auto& positionText = AlignedLabel(Centred("Position", card, {240.0f, 32.0f}, {40.0f, -20.0f}), 24.0f,
                                      SECONDARY_TEXT, Engine::Gui::TextAnchor::MiddleLeft);
    auto& position = card.AddComponent<UI::SquadPosition>();
    position.positionText = &positionText;
    face.squadPosition = &position;
}

void BuildLiveStatistics(Object& canvas) {
    Object& host = Object::Create("LiveStatistics", &canvas);
    auto& rect = host.AddComponent<Engine::Gui::RectTransform>();
    // Anchor and pivot are both at the bottom centre, so a positive y lifts the pop-up off the
    // canvas's lower edge by the margin.
    rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rect.SetPivot({0.5f, 0.0f});
    rect.SetSizeDelta({1280.0f, 200.0f});
    rect.SetAnchoredPosition({0.0f, MARGIN});
    auto& popup = host.AddComponent<UI::MatchThemes::LiveStatistics>();
    AddStatisticOptions(popup);
    auto& group = PanelScreen(popup);
    group.SetBlocksRaycasts(false);
    Object& screen = group.GetObject();
    Object& body = Stretched("Body", screen);
    Fill(body, BOARD);
    Object& label = Centred("Label", screen, {1232.0f, 56.0f}, {0.0f, 64.0f});
    popup.infoText = &Label(label, "", 36.0f, ACCENT);
    // These two are listed by object, not by component, and belong to the pop-up as a whole rather
    // than to one side.
    popup.regularStatistics = {&body, &label};
    for (int side = 0; side < 2; ++side) {
        // Index 0 is home on the left. Figures cover 40 to 240 from the centre and faces 310 to
        // 630, within a half width of 640; the faces' top at 36 is exactly where the label's box
        // begins.
        const float sign = side == 0 ? -1.0f : 1.0f;
        UI::MatchThemes::LiveStatistics::Team& team = popup.sides[static_cast<std::size_t>(side)];
        team.stats = &Label(Centred(side == 0 ? "HomeStats" : "AwayStats", screen, {200.0f, 88.0f},
                                    {sign * 140.0f, -24.0f}),
                            "", 48.0f, TEXT);
        Object& holder =
            Centred(side == 0 ? "HomeFace" : "AwayFace", screen, {320.0f, 120.0f}, {sign * 470.0f, -24.0f});
        // The team keeps the holder and the face keeps the card inside it, so the pop-up can reach
        // either level.
        team.faceHolder = &holder;
        BuildPlayerFace(holder, team.generalFace);
    }
}

} // namespace

// Ties the key BuildBigScoreboard stores to the function that makes a row; both must use
// SCORER_ROW_TEMPLATE.
void RegisterScoreboardTemplates() {
    Engine::ObjectTemplates::Register(SCORER_ROW_TEMPLATE, &BuildScorerRow);
}

// The order sets what draws on top, as later children cover earlier ones. On a canvas 1920 wide
// the large board spans 288 to 1632 and meets the live one, so it is built after it.
void BuildMatchBoards(Engine::Object& canvas) {
    BuildLiveScoreboard(canvas);
    BuildBigScoreboard(canvas);
    BuildLiveStatistics(canvas);
}

} // namespace Halvex::Content
