#pragma once
// A counting global operator new for a benchmark executable, and the tally of the heap
// allocations made inside match frames once play has started. Include it in exactly one
// source file of the executable: it replaces the program's operator new and delete.
//
// With AllocationSites enabled, every allocation inside a play frame also records its call
// stack (glibc's backtrace(), into a table set up front so recording allocates nothing), and
// PrintAllocationSites groups them by the innermost frame in this project's own sources: what
// is left to remove, and through which library call it allocates.
//
// The physics library takes its memory through its own allocation hooks (plain malloc by
// default, not operator new); they are pointed at the same tally, so what it allocates inside
// a frame counts as well.

#include "engine/core/FrameProbe.h"
#include "match/MatchManager.h"
#include "match/MatchStatus.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <LinearMath/btAlignedAllocator.h>
#include <map>
#include <new>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Bench {

inline std::atomic<std::uint64_t> allocationCount{0};

/// Call stacks of the allocations made while recording is on, each distinct stack once with
/// its count. The table is a fixed block taken before recording starts; stacks past its
/// capacity are counted as lost rather than grown into (growing would allocate).
class AllocationSites {
public:
    static constexpr int DEPTH = 28;
    static constexpr std::size_t CAPACITY = 1u << 14;

    struct Stack {
        std::uint64_t hash;
        std::uint64_t count;
        std::size_t smallest; // bytes asked for, over the stack's allocations
        std::size_t largest;
        int depth;
        void* frames[DEPTH];
    };

    static AllocationSites& Instance() {
        static AllocationSites sites;
        return sites;
    }

    /// Takes the table and warms the unwinder up (its first use loads libgcc and allocates).
    void Enable() {
        if (table_ == nullptr) {
            table_ = static_cast<Stack*>(std::calloc(CAPACITY, sizeof(Stack)));
        }
        void* warm[4];
        (void)backtrace(warm, 4);
        enabled_ = table_ != nullptr;
    }
    bool Enabled() const { return enabled_; }
    void SetRecording(bool on) { recording_.store(on && enabled_, std::memory_order_relaxed); }

    void Record(std::size_t size) {
        if (!recording_.load(std::memory_order_relaxed) || insideRecord_) {
            return;
        }
        insideRecord_ = true;
        void* frames[DEPTH];
        // The allocator's own frames are dropped when the stacks are printed.
        const int n = backtrace(frames, DEPTH);
        if (n > 0) {
            Insert(frames, n, size);
        }
        insideRecord_ = false;
    }

    /// Forgets every stack recorded (the table stays).
    void Clear() {
        if (table_ != nullptr) {
            std::memset(static_cast<void*>(table_), 0, CAPACITY * sizeof(Stack));
        }
        lost_ = 0;
    }
    std::uint64_t Lost() const { return lost_; }
    template <class F> void ForEach(F&& f) const {
        for (std::size_t i = 0; table_ != nullptr && i < CAPACITY; ++i) {
            if (table_[i].count > 0) {
                f(table_[i]);
            }
        }
    }

private:
    void Insert(void* const* frames, int n, std::size_t size) {
        std::uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < n; ++i) {
            h = (h ^ reinterpret_cast<std::uintptr_t>(frames[i])) * 1099511628211ull;
        }
        while (lock_.test_and_set(std::memory_order_acquire)) {
        }
        for (std::size_t probe = 0; probe < CAPACITY; ++probe) {
            Stack& s = table_[(h + probe) & (CAPACITY - 1)];
            if (s.count == 0) {
                s.hash = h;
                s.depth = n;
                std::memcpy(s.frames, frames, sizeof(void*) * static_cast<std::size_t>(n));
                s.count = 1;
                s.smallest = size;
                s.largest = size;
                lock_.clear(std::memory_order_release);
                return;
            }
            if (s.hash == h && s.depth == n && std::memcmp(s.frames, frames, sizeof(void*) * static_cast<std::size_t>(n)) == 0) {
                ++s.count;
                s.smallest = std::min(s.smallest, size);
                s.largest = std::max(s.largest, size);
                lock_.clear(std::memory_order_release);
                return;
            }
        }
        ++lost_;
        lock_.clear(std::memory_order_release);
    }

    Stack* table_ = nullptr;
    bool enabled_ = false;
    std::atomic<bool> recording_{false};
    std::atomic_flag lock_ = ATOMIC_FLAG_INIT;
    std::uint64_t lost_ = 0;
    static inline thread_local bool insideRecord_ = false;
};

inline void* CountedAllocate(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    AllocationSites::Instance().Record(size);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

inline void* CountedAllocateAligned(std::size_t size, std::align_val_t align) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    AllocationSites::Instance().Record(size);
    const std::size_t a = static_cast<std::size_t>(align);
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) {
        return p;
    }
    throw std::bad_alloc();
}

/// The physics library's unaligned allocation hook (its aligned allocations are carved from
/// it); its frees need nothing but free().
inline void* CountedBulletAllocate(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    AllocationSites::Instance().Record(size);
    return std::malloc(size == 0 ? 1 : size);
}

/// Installed before main, so every block the library takes is counted and freed alike.
inline const bool bulletAllocationsCounted = [] {
    btAlignedAllocSetCustom(&CountedBulletAllocate, &std::free);
    return true;
}();

namespace Detail {

/// One frame of a symbolised stack; an inlined call gives several for one address.
struct SourceFrame {
    std::string function;
    std::string location; // file:line, or the library's name when it has no line table
};

inline std::string Demangled(const char* name) {
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && d != nullptr ? d : name;
    std::free(d);
    return out;
}

/// Runs addr2line once per binary over every address of that binary (return addresses less
/// one, so the line is the call's), inlined calls included, innermost first.
inline std::map<void*, std::vector<SourceFrame>> Symbolise(const std::vector<void*>& addresses) {
    std::map<std::string, std::vector<std::pair<void*, std::uintptr_t>>> byFile;
    std::map<void*, std::vector<SourceFrame>> out;
    for (void* a : addresses) {
        Dl_info info{};
        if (dladdr(a, &info) == 0 || info.dli_fname == nullptr) {
            out[a].push_back({"??", "??"});
            continue;
        }
        const std::uintptr_t offset =
            reinterpret_cast<std::uintptr_t>(a) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
        byFile[info.dli_fname[0] != '\0' ? info.dli_fname : "/proc/self/exe"].emplace_back(a, offset);
    }
    for (const auto& [file, list] : byFile) {
        char input[] = "/tmp/halvex-sites-XXXXXX";
        const int fd = mkstemp(input);
        if (fd < 0) {
            continue;
        }
        std::string text;
        for (const auto& entry : list) {
            char line[32];
            std::snprintf(line, sizeof line, "0x%llx\n", static_cast<unsigned long long>(entry.second));
            text += line;
        }
        (void)!write(fd, text.data(), text.size());
        close(fd);
        const std::string command = "addr2line -a -f -C -i -e '" + file + "' < " + input;
        FILE* pipe = popen(command.c_str(), "r");
        std::vector<std::vector<SourceFrame>> frames;
        if (pipe != nullptr) {
            char buffer[8192];
            std::string function;
            bool wantLocation = false;
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
                std::string line(buffer);
                while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
                    line.pop_back();
                }
                if (!wantLocation && line.rfind("0x", 0) == 0 && line.find(' ') == std::string::npos) {
                    frames.emplace_back();
                } else if (!wantLocation) {
                    function = line;
                    wantLocation = true;
                } else if (!frames.empty()) {
                    frames.back().push_back({function, line});
                    wantLocation = false;
                }
            }
            pclose(pipe);
        }
        std::remove(input);
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::vector<SourceFrame> chain = i < frames.size() ? frames[i] : std::vector<SourceFrame>{};
            if (chain.empty() || chain.front().function == "??") {
                // A library without line tables: its exported symbol names the frame.
                Dl_info info{};
                const char* base = std::strrchr(file.c_str(), '/');
                const std::string lib = base != nullptr ? base + 1 : file;
                chain = {{dladdr(list[i].first, &info) != 0 && info.dli_sname != nullptr ? Demangled(info.dli_sname) : "??",
                          lib}};
            }
            out[list[i].first] = std::move(chain);
        }
    }
    return out;
}

/// A path as the project names it: from the first of its top-level folders.
inline std::string ProjectPath(const std::string& location) {
    static const char* const TOP[] = {"/engine/", "/match/", "/players/", "/presentation/", "/content/",
                                      "/framework/", "/ui/", "/shell/", "/app/", "/bench/", "/tests/"};
    std::size_t best = std::string::npos;
    for (const char* top : TOP) {
        const std::size_t at = location.rfind(top);
        if (at != std::string::npos && (best == std::string::npos || at > best)) {
            best = at;
        }
    }
    if (best == std::string::npos) {
        return std::string();
    }
    std::string path = location.substr(best + 1);
    const std::size_t paren = path.find(" (");
    return paren == std::string::npos ? path : path.substr(0, paren);
}

inline std::string Shortened(std::string text, std::size_t most) {
    if (text.size() > most) {
        text.resize(most - 3);
        text += "...";
    }
    return text;
}

} // namespace Detail

/// Prints the `top` call sites with the most recorded allocations: the innermost frame in the
/// project's sources (the allocator's frames, the standard library's and other libraries'
/// skipped), the library call it allocates through, and the project frames that led to it.
inline void PrintAllocationSites(std::size_t top, std::uint64_t frames) {
    const AllocationSites& sites = AllocationSites::Instance();
    std::vector<void*> addresses;
    sites.ForEach([&](const AllocationSites::Stack& s) {
        addresses.insert(addresses.end(), s.frames, s.frames + s.depth);
    });
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    const std::map<void*, std::vector<Detail::SourceFrame>> symbols = Detail::Symbolise(addresses);

    struct Site {
        std::uint64_t count = 0;
        std::size_t smallest = SIZE_MAX;
        std::size_t largest = 0;
        std::string function;
        std::string via;
        std::map<std::string, std::uint64_t> callers;
    };
    std::map<std::string, Site> bySite;
    std::uint64_t total = 0;
    sites.ForEach([&](const AllocationSites::Stack& s) {
        total += s.count;
        std::vector<const Detail::SourceFrame*> chain;
        for (int i = 0; i < s.depth; ++i) {
            for (const Detail::SourceFrame& f : symbols.at(s.frames[i])) {
                chain.push_back(&f);
            }
        }
        // Past the allocator itself.
        std::size_t first = 0;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            const std::string& fn = chain[i]->function;
            if (fn.rfind("Bench::", 0) == 0 || fn.find("operator new") != std::string::npos ||
                chain[i]->location.find("AllocationCounter.h") != std::string::npos) {
                first = i + 1;
            }
        }
        std::string via;
        std::size_t at = first;
        for (; at < chain.size() && Detail::ProjectPath(chain[at]->location).empty(); ++at) {
            via = chain[at]->function;
        }
        std::string key = "(no frame in the project)";
        std::string function;
        std::string callers;
        if (at < chain.size()) {
            key = Detail::ProjectPath(chain[at]->location);
            function = chain[at]->function;
            // A project allocation hook a library calls (its pool ran dry): the library
            // function that asked names the site, or every such miss would read as one.
            if (via.empty() && at + 1 < chain.size() && Detail::ProjectPath(chain[at + 1]->location).empty() &&
                chain[at + 1]->function != "??") {
                key += " for " + Detail::Shortened(chain[at + 1]->function, 70);
            } else if (via.empty() && at + 2 < chain.size() && chain[at + 1]->function == "??" &&
                       Detail::ProjectPath(chain[at + 2]->location).empty()) {
                key += " for " + Detail::Shortened(chain[at + 2]->function, 70);
            }
            int shown = 0;
            for (std::size_t i = at + 1; i < chain.size() && shown < 3; ++i) {
                const std::string path = Detail::ProjectPath(chain[i]->location);
                if (!path.empty()) {
                    callers += (shown == 0 ? "" : " < ") + Detail::Shortened(chain[i]->function, 60) + " (" + path + ")";
                    ++shown;
                }
            }
        }
        Site& site = bySite[key];
        site.count += s.count;
        site.smallest = std::min(site.smallest, s.smallest);
        site.largest = std::max(site.largest, s.largest);
        site.function = function;
        if (site.via.empty() || via.size() < site.via.size()) {
            site.via = via;
        }
        site.callers[callers] += s.count;
    });
    std::vector<std::pair<std::string, const Site*>> sorted;
    for (const auto& [key, site] : bySite) {
        sorted.emplace_back(key, &site);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.second->count > b.second->count; });
    const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
    std::printf("\nWhere the play-frame allocations are made (%llu recorded, %zu sites%s):\n",
                static_cast<unsigned long long>(total), sorted.size(),
                sites.Lost() > 0 ? ", some stacks lost: the table was full" : "");
    std::printf("%10s %10s  %s\n", "allocs", "per frame", "site (innermost project frame), the call it allocates through, and its callers");
    for (std::size_t i = 0; i < sorted.size() && i < top; ++i) {
        const Site& site = *sorted[i].second;
        std::printf("%10llu %10.3f  %s  %s\n", static_cast<unsigned long long>(site.count),
                    static_cast<double>(site.count) / n, sorted[i].first.c_str(),
                    Detail::Shortened(site.function, 90).c_str());
        std::string sizes = std::to_string(site.smallest);
        if (site.largest != site.smallest) {
            sizes += "-" + std::to_string(site.largest);
        }
        if (site.via.empty()) {
            std::printf("%23s %s bytes\n", "", sizes.c_str());
        } else {
            std::printf("%23s via %s, %s bytes\n", "", Detail::Shortened(site.via, 110).c_str(), sizes.c_str());
        }
        std::vector<std::pair<std::string, std::uint64_t>> callers(site.callers.begin(), site.callers.end());
        std::sort(callers.begin(), callers.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        for (std::size_t c = 0; c < callers.size() && c < 3; ++c) {
            if (!callers[c].first.empty()) {
                std::printf("%23s %8llu from %s\n", "", static_cast<unsigned long long>(callers[c].second),
                            Detail::Shortened(callers[c].first, 200).c_str());
            }
        }
    }
}

/// Allocations inside the frames from the first frame in which the match is playing on.
class PlayFrameAllocations {
public:
    /// At the start of a frame: play has started once the current match reads Playing.
    void FrameBegins() {
        const Halvex::MatchEngine::MatchManager* match = Halvex::MatchEngine::MatchManager::Current();
        inPlay_ = inPlay_ || (match != nullptr && Halvex::MatchEngine::HasFlag(
                                                      match->MatchFlags, Halvex::MatchEngine::MatchStatus::Playing));
        atStart_ = allocationCount.load(std::memory_order_relaxed);
        AllocationSites::Instance().SetRecording(inPlay_);
    }
    void FrameEnds() {
        if (!inPlay_) {
            return;
        }
        AllocationSites::Instance().SetRecording(false);
        const std::uint64_t n = allocationCount.load(std::memory_order_relaxed) - atStart_;
        ++frames_;
        allocations_ += n;
        most_ = n > most_ ? n : most_;
        none_ += n == 0 ? 1 : 0;
        if (first_ == 0 && n > 0) {
            first_ = frames_;
        }
    }
    std::uint64_t Frames() const { return frames_; }
    std::uint64_t Allocations() const { return allocations_; }
    std::uint64_t Most() const { return most_; }
    std::uint64_t FramesWithNone() const { return none_; }
    /// The first play frame (counted from 1) that allocated, or 0.
    std::uint64_t FirstAllocatingFrame() const { return first_; }
    double PerFrame() const { return frames_ > 0 ? static_cast<double>(allocations_) / static_cast<double>(frames_) : 0.0; }

private:
    bool inPlay_ = false;
    std::uint64_t atStart_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t allocations_ = 0;
    std::uint64_t most_ = 0;
    std::uint64_t none_ = 0;
    std::uint64_t first_ = 0;
};

/// A frame probe that only keeps the tally: a few virtual calls a frame, nothing else.
class PlayFrameProbe final : public Engine::FrameProbe {
public:
    void OnPhase(const Engine::World& /*world*/, Engine::FramePhase phase) override {
        if (phase == Engine::FramePhase::Clocks) {
            tally.FrameBegins();
        } else if (phase == Engine::FramePhase::Idle) {
            tally.FrameEnds();
        }
    }
    bool WatchesComponentHooks() const override { return false; }

    PlayFrameAllocations tally;
};

} // namespace Bench

void* operator new(std::size_t size) {
    return Bench::CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return Bench::CountedAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    Bench::AllocationSites::Instance().Record(size);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    Bench::AllocationSites::Instance().Record(size);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return Bench::CountedAllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return Bench::CountedAllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
