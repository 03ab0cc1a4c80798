// Where a headless match frame spends its time: one whole seeded computer match (the game's own
// headless run), with the engine's frame probe charging every stretch of each frame to the module
// that ran it, and a counting global operator new giving the heap allocations of the frames once
// play has started. Prints a table; run it alone on a quiet machine for figures worth comparing.
//
//   bench_MatchBreakdown [--seed N] [--home TEAM] [--away TEAM] [--by-type 1] [--sites N]
//
// With --by-type 1 the dispatch row is split further by component type (every hook timed, so
// the frame is slower still and the dispatch row holds only the loops themselves).
// With --sites N every play-frame allocation records its call stack, and the N call sites with
// the most allocations are printed after the table (the unwinding makes such a run slower).
//
// The probe itself costs a few virtual calls per component hook, so the frame is a little slower
// here than in bench_FullMatch; the shares are what this benchmark is for.

#include "bench/AllocationCounter.h"
#include "content/match/HeadlessMatch.h"
#include "engine/core/Component.h"
#include "engine/core/FrameProbe.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "match/MatchManager.h"
#include "match/MatchStatus.h"
#include "players/playercontroller/PlayerAnimator.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Engine::FramePhase;
using Stage = Engine::World::Stage;

/// The rows of the table, in the order printed.
enum Row : int {
    ClocksInput,
    Physics,
    AnimationStage,
    AnimatorComponents,
    Decisions,
    MatchFixed,
    OtherHooks,
    Routines,
    CameraRig,
    UILayout,
    AudioListener,
    EngineLate,
    Render,
    EndOfFrame,
    Harness,
    // Sizes seconds_ and ROW_NAMES, so it must stay last and new rows go before it.
    ROW_COUNT
};

// Indexed by Row, so the order must match the enum. A row added without its text still compiles,
// because the missing last element becomes a null pointer, which Print would then hand to printf.
constexpr std::array<const char*, ROW_COUNT> ROW_NAMES = {
    "clocks and input",
    "physics step (all fixed steps, contacts and triggers)",
    "animation stage (bone sampling and pose)",
    "player animator components (update hooks)",
    "player decisions (match manager late update: teams, referees)",
    "match manager fixed update (statistics)",
    "dispatch: every other component hook and the loops",
    "routines, delayed calls, scene and task steps",
    "camera rigs",
    "UI layout",
    "audio listener",
    "other engine late steps",
    "render (null renderer headless)",
    "end of frame (routines, reclaim)",
    "outside the frame (the headless run's own checks)",
};

// Splits time into back-to-back stretches. One row is current at any moment; each timed callback
// charges the time since phaseStart_ to it, moves phaseStart_ to the same clock reading and then
// picks the next row, so no stretch within a frame is lost or counted twice. Phases set the row
// outright, while stages and timed hooks switch it and put the earlier one back. For example, with
// Fixed at 0 us, a physics stage from 30 to 110 us and Update at 120 us, physics gets 80 us and
// dispatch 30 + 10 = 40 us.
class BreakdownProbe final : public Engine::FrameProbe {
public:
    void OnPhase(const Engine::World& /*world*/, FramePhase phase) override {
        const Clock::time_point now = Clock::now();
        // Clocks opens a frame and returns early: the time before it belongs to the gap between
        // frames, not to the row left current by the frame before.
        if (phase == FramePhase::Clocks) {
            // On the first frame there is no earlier end to measure from. Without this test the
            // whole time since the clock's epoch would land in the Harness row.
            if (frameOpen_ || lastFrameEnd_ != Clock::time_point{}) {
                Charge(Harness, now - lastFrameEnd_);
            }
            frameOpen_ = true;
            frameStart_ = now;
            current_ = ClocksInput;
            phaseStart_ = now;
            allocations_.FrameBegins();
            return;
        }
        // Must come before the switch, while current_ still names the phase that has just
        // finished.
        Charge(current_, now - phaseStart_);
        phaseStart_ = now;
        switch (phase) {
        case FramePhase::Input: current_ = ClocksInput; break;
        // The three hook phases share the dispatch row; stages and timed hooks inside them switch
        // away from it and back.
        case FramePhase::Fixed:
        case FramePhase::Update:
        case FramePhase::LateUpdate: current_ = OtherHooks; break;
        case FramePhase::Routines: current_ = Routines; break;
        case FramePhase::Animation: current_ = AnimationStage; break;
        case FramePhase::EngineLate: current_ = EngineLate; break;
        case FramePhase::Render: current_ = Render; break;
        case FramePhase::EndOfFrame: current_ = EndOfFrame; break;
        // Idle closes the frame. The charge above has already booked the last stretch, and the
        // time from here to the next Clocks goes to Harness.
        case FramePhase::Idle: {
            allocations_.FrameEnds();
            ++frames_;
            frameSeconds_ += Seconds(now - frameStart_);
            frameOpen_ = false;
            lastFrameEnd_ = now;
            break;
        }
        // A phase without a case leaves the current row running.
        default: break;
        }
    }

    void OnStage(Stage stage, bool begin) override {
        const Clock::time_point now = Clock::now();
        Charge(current_, now - phaseStart_);
        phaseStart_ = now;
        if (begin) {
            // Past eight nested stages the outer row is not saved, but depth_ still counts, so
            // begins and ends stay paired. With nine open, the first end leaves current_ alone
            // (depth 8) and the next restores stack_[7].
            if (depth_ < stack_.size()) {
                stack_[depth_] = current_;
            }
            ++depth_;
            current_ = StageRow(stage, current_);
        } else if (depth_ > 0) {
            --depth_;
            if (depth_ < stack_.size()) {
                current_ = stack_[depth_];
            }
        }
    }

    void OnComponentHook(const Engine::Component& component, FramePhase phase, bool begin) override {
        // The reference is to a polymorphic type, so this gives the component's dynamic type. The
        // comparisons are exact: a class derived from MatchManager or PlayerAnimator would not
        // match.
        const std::type_info& type = typeid(component);
        Row row;
        if (type == typeid(Halvex::MatchEngine::MatchManager)) {
            // Any hook of the match manager outside the fixed phase counts as decisions, not only
            // its late update.
            row = phase == FramePhase::Fixed ? MatchFixed : Decisions;
        } else if (type == typeid(Halvex::MatchEngine::Players::PlayerController::PlayerAnimator)) {
            row = AnimatorComponents;
        } else if (byType_) {
            TimeByType(type, begin);
            return;
        } else {
            // These hooks read no clock, which keeps the probe's own cost down; only the begin is
            // counted, giving one call per begin and end pair.
            if (begin) {
                ++hookCalls_;
            }
            return; // charged to the dispatch row with the loop around it
        }
        const Clock::time_point now = Clock::now();
        Charge(current_, now - phaseStart_);
        phaseStart_ = now;
        if (begin) {
            ++hookCalls_;
            // A single slot, so one timed hook must end before the next begins. A stage that runs
            // inside the hook is fine, since OnStage keeps its own stack.
            saved_ = current_;
            current_ = row;
        } else {
            current_ = saved_;
        }
    }

    std::uint64_t PlayFrames() const { return allocations_.Frames(); }

    // Reserving here lets TimeByType add its first 256 types without allocating inside a measured
    // frame, which would otherwise show up in the allocation figures.
    explicit BreakdownProbe(bool byType) : byType_(byType) { types_.reserve(256); }

    void Print(const Halvex::Content::HeadlessMatchResult& result) const {
        // Avoids a division by zero when no frame was completed.
        const double n = frames_ > 0 ? static_cast<double>(frames_) : 1.0;
        double total = 0.0;
        // The total includes the Harness row, so the shares are of the whole run and not of the
        // frame alone.
        for (double s : seconds_) {
            total += s;
        }
        std::printf("\nMatch %s %d-%d %s, %llu frames (%s)\n", result.home.c_str(), result.homeGoals,
                    result.awayGoals, result.away.c_str(), static_cast<unsigned long long>(frames_),
                    result.finalWhistle ? "to the final whistle" : result.note.c_str());
        std::printf("%-64s %12s %8s\n", "module", "us / frame", "share");
        std::printf("%s\n", std::string(86, '-').c_str());
        for (int r = 0; r < ROW_COUNT; ++r) {
            // Seconds over the run become microseconds per frame: 0.5 s over 10000 frames prints
            // as 50.00.
            std::printf("%-64s %12.2f %7.1f%%\n", ROW_NAMES[static_cast<size_t>(r)],
                        seconds_[static_cast<size_t>(r)] / n * 1e6,
                        total > 0.0 ? seconds_[static_cast<size_t>(r)] / total * 100.0 : 0.0);
        }
        std::printf("%s\n", std::string(86, '-').c_str());
        // Measured directly from Clocks to Idle, without the gaps between frames that the next
        // line includes.
        std::printf("%-64s %12.2f\n", "whole frame (inside World::StepFrame)", frameSeconds_ / n * 1e6);
        std::printf("%-64s %12.2f\n", "per frame with the run's own checks", total / n * 1e6);
        std::printf("%-64s %12.1f\n", "component hook calls per frame",
                    static_cast<double>(hookCalls_) / n);
        PrintModules(n, total);
        if (byType_) {
            // Sorts a copy, as Print is const and types_ stays in order of first appearance.
            std::vector<TypeTime> sorted = types_;
            std::sort(sorted.begin(), sorted.end(),
                      [](const TypeTime& a, const TypeTime& b) { return a.seconds > b.seconds; });
            std::printf("\nOther component hooks by type (top 15):\n");
            std::printf("%-52s %12s %12s\n", "type", "us / frame", "calls/frame");
            for (size_t i = 0; i < sorted.size() && i < 15; ++i) {
                std::printf("%-52s %12.2f %12.1f\n", Engine::ShortTypeName(*sorted[i].type).c_str(),
                            sorted[i].seconds / n * 1e6, static_cast<double>(sorted[i].calls) / n);
            }
        }
        std::printf("\nHeap allocations inside the frame, from the first frame of play (%llu frames):\n",
                    static_cast<unsigned long long>(allocations_.Frames()));
        std::printf("%-64s %12.2f\n", "  per frame (mean)", allocations_.PerFrame());
        std::printf("%-64s %12llu\n", "  most in one frame", static_cast<unsigned long long>(allocations_.Most()));
        std::printf("%-64s %12llu\n", "  frames with none",
                    static_cast<unsigned long long>(allocations_.FramesWithNone()));
    }

private:
    /// The four modules the frame is tuned by, and the rest.
    void PrintModules(double n, double total) const {
        const auto sum = [this](std::initializer_list<Row> rows) {
            double s = 0.0;
            for (Row r : rows) {
                s += seconds_[static_cast<size_t>(r)];
            }
            return s;
        };
        const double animation = sum({AnimationStage, AnimatorComponents});
        const double physics = sum({Physics});
        const double decisions = sum({Decisions, MatchFixed});
        const double dispatch = sum({OtherHooks});
        const struct {
            const char* name;
            double seconds;
        } modules[] = {
            {"animation (stage and animator components)", animation},
            {"physics (the fixed steps)", physics},
            {"decisions (match manager: sides, players, officials, statistics)", decisions},
            {"dispatch (every other component hook and the loops)", dispatch},
            {"everything else", total - animation - physics - decisions - dispatch},
        };
        std::printf("\nBy module:\n");
        for (const auto& m : modules) {
            std::printf("%-64s %12.2f %7.1f%%\n", m.name, m.seconds / n * 1e6,
                        total > 0.0 ? m.seconds / total * 100.0 : 0.0);
        }
    }

    struct TypeTime {
        const std::type_info* type;
        double seconds;
        std::uint64_t calls;
    };

    // The hook's time is still charged to the current row; the per-type figures are a second view
    // of it and are not added to the total. typeStart_ is a single slot, so these hooks must not
    // overlap.
    void TimeByType(const std::type_info& type, bool begin) {
        const Clock::time_point now = Clock::now();
        Charge(current_, now - phaseStart_);
        phaseStart_ = now;
        if (begin) {
            ++hookCalls_;
            typeStart_ = now;
            return;
        }
        TypeTime* entry = nullptr;
        // Runs after the clock was read, so the search is not charged to the type. It compares the
        // type_info objects rather than their addresses, since one type may have several across
        // shared libraries.
        for (TypeTime& t : types_) {
            if (*t.type == type) {
                entry = &t;
                break;
            }
        }
        if (entry == nullptr) {
            // Keeping the address is sound because type_info objects live until the program ends.
            types_.push_back(TypeTime{&type, 0.0, 0});
            entry = &types_.back();
        }
        entry->seconds += Seconds(now - typeStart_);
        ++entry->calls;
    }

    static double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
    void Charge(Row row, Clock::duration d) { seconds_[static_cast<size_t>(row)] += Seconds(d); }

    static Row StageRow(Stage stage, Row outer) {
        switch (stage) {
        case Stage::Input: return ClocksInput;
        case Stage::PhysicsStep: return Physics;
        case Stage::Animation: return AnimationStage;
        case Stage::CameraRig: return CameraRig;
        case Stage::UILayout: return UILayout;
        case Stage::AudioListener: return AudioListener;
        case Stage::EngineLate: return EngineLate;
        case Stage::Render: return Render;
        }
        // Reached only for a stage without a case, whose time then stays with the surrounding row.
        return outer;
    }

    std::array<double, ROW_COUNT> seconds_{};
    Row current_ = ClocksInput;
    Row saved_ = ClocksInput;
    // Stages nest only when a stage hook steps another stage.
    std::array<Row, 8> stack_{};
    size_t depth_ = 0;
    // Start of the stretch not yet charged; whatever calls Charge for current_ must move it on.
    Clock::time_point phaseStart_{};
    Clock::time_point frameStart_{};
    Clock::time_point lastFrameEnd_{};
    bool frameOpen_ = false;
    std::uint64_t frames_ = 0;
    Bench::PlayFrameAllocations allocations_;
    double frameSeconds_ = 0.0;
    std::uint64_t hookCalls_ = 0;
    bool byType_ = false;
    std::vector<TypeTime> types_;
    Clock::time_point typeStart_{};
};

} // namespace

int main(int argc, char** argv) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    Halvex::Content::HeadlessMatchOptions options;
    options.home = "Brazil";
    options.away = "Argentina";
    options.seed = 7;
    bool byType = false;
    std::size_t sites = 0;
    // Options come in key and value pairs; the bound keeps argv[i + 1] valid.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--seed") {
            options.seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else if (key == "--home") {
            options.home = argv[i + 1];
        } else if (key == "--away") {
            options.away = argv[i + 1];
        } else if (key == "--by-type") {
            // Any value other than "0" turns the split on.
            byType = std::strcmp(argv[i + 1], "0") != 0;
        } else if (key == "--sites") {
            sites = std::strtoull(argv[i + 1], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: %s [--seed N] [--home TEAM] [--away TEAM] [--by-type 1] [--sites N]\n",
                         argv[0]);
            return 2;
        }
    }
    // Must be enabled before the match, as the stacks are recorded while it plays.
    if (sites > 0) {
        Bench::AllocationSites::Instance().Enable();
    }
    BreakdownProbe probe(byType); // allocates nothing while it runs (past 256 component types)
    Engine::FrameProbe* previous = Engine::FrameProbe::Install(&probe);
    const Halvex::Content::HeadlessMatchResult result = Halvex::Content::HeadlessMatch::Play(options);
    // Puts the earlier probe back before the figures are read, so no further frame can reach this
    // one.
    Engine::FrameProbe::Install(previous);
    if (result.failed) {
        std::fprintf(stderr, "the match could not be played: %s\n", result.note.c_str());
        return 1;
    }
    probe.Print(result);
    if (sites > 0) {
        Bench::PrintAllocationSites(sites, probe.PlayFrames());
    }
    return 0;
}
