#include "engine/core/World.h"

#include "engine/core/Component.h"
#include "engine/core/FrameProbe.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

namespace {
/// Rounds of destroying the old scenes' roots before a load gives up on hooks that keep
/// creating new roots there.
constexpr int SCENE_TEARDOWN_ROUNDS = 16;

World*& ActiveSlot() {
    static World* active = nullptr;
    return active;
}

FrameProbe* installedProbe = nullptr;

/// Tells the installed probe (if any) that `world`'s frame enters `phase`.
inline void MarkPhase(const World& world, FramePhase phase) {
    if (installedProbe != nullptr) {
        installedProbe->OnPhase(world, phase);
    }
}

/// Components of a tree in hierarchy order, as handles, since hooks may destroy any of them.
void ComponentsInOrder(const std::vector<Object*>& tree, std::vector<Ref<Component>>& out) {
    for (Object* o : tree) {
        for (int i = 0, n = o->ComponentCount(); i < n; ++i) {
            out.emplace_back(o->ComponentAt(i));
        }
    }
}

std::vector<Ref<Component>> ComponentsInOrder(const std::vector<Object*>& tree) {
    std::vector<Ref<Component>> out;
    ComponentsInOrder(tree, out);
    return out;
}
} // namespace

FrameProbe* FrameProbe::Install(FrameProbe* probe) {
    FrameProbe* previous = installedProbe;
    installedProbe = probe;
    return previous;
}

FrameProbe* FrameProbe::Installed() {
    return installedProbe;
}

World::World() : World(Options{}) {}

World::World(Options options) : options_(options), scheduler_(clock_) {
    if (options_.virtualClock) {
        clock_.UseVirtualTime(options_.frameStepSeconds);
    } else {
        clock_.UseSystemTime();
    }
    previousActive_ = ActiveSlot();
    ActiveSlot() = this;
    scenes_.push_back(std::make_unique<Scene>(*this, ""));
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
}

World::~World() {
    World* outer = ActiveSlot();
    ActiveSlot() = this;
    shuttingDown_ = true;
    // Hooks first (they may still use the scheduler), then the coroutines, then the memory.
    for (Scene* s : LoadedScenes()) {
        for (Object* root : s->Roots()) {
            DestroyObject(*root);
        }
    }
    for (Object* root : persistent_->Roots()) {
        DestroyObject(*root);
    }
    scheduler_.Shutdown();
    Reclaim();
    scenes_.clear();
    persistent_.reset();
    graveScenes_.clear();
    ActiveSlot() = outer == this ? previousActive_ : outer;
}

World* World::Active() {
    return ActiveSlot();
}

// Frame ------------------------------------------------------------------------------------------

void World::StepFrame() {
    World* outer = ActiveSlot();
    ActiveSlot() = this;

    phase_ = FramePhase::Clocks;
    MarkPhase(*this, phase_);
    int fixedSteps = clock_.BeginFrame();

    phase_ = FramePhase::Input;
    MarkPhase(*this, phase_);
    RunStage(Stage::Input);

    phase_ = FramePhase::Fixed;
    MarkPhase(*this, phase_);
    for (int i = 0; i < fixedSteps; ++i) {
        clock_.BeginFixedStep();
        RunStartPoint();
        RunPhase(FIXED_LIST, &Component::OnFixedUpdate, "OnFixedUpdate");
        RunStage(Stage::PhysicsStep);
        clock_.EndFixedStep();
    }

    phase_ = FramePhase::Update;
    MarkPhase(*this, phase_);
    RunStartPoint();
    RunPhase(UPDATE_LIST, &Component::OnUpdate, "OnUpdate");

    phase_ = FramePhase::Routines;
    MarkPhase(*this, phase_);
    scheduler_.RunPhase4();

    phase_ = FramePhase::Animation;
    MarkPhase(*this, phase_);
    RunStartPoint();
    RunStage(Stage::Animation);

    phase_ = FramePhase::LateUpdate;
    MarkPhase(*this, phase_);
    RunStartPoint();
    RunPhase(LATE_LIST, &Component::OnLateUpdate, "OnLateUpdate");

    phase_ = FramePhase::EngineLate;
    MarkPhase(*this, phase_);
    RunStage(Stage::CameraRig);
    RunStage(Stage::UILayout);
    RunStage(Stage::AudioListener);
    RunStage(Stage::EngineLate);

    phase_ = FramePhase::Render;
    MarkPhase(*this, phase_);
    RunStage(Stage::Render);

    phase_ = FramePhase::EndOfFrame;
    MarkPhase(*this, phase_);
    scheduler_.RunEndOfFrame();
    Reclaim();
    phase_ = FramePhase::Idle;
    MarkPhase(*this, phase_);

    ActiveSlot() = outer;
}

void World::StepFrames(int count) {
    for (int i = 0; i < count; ++i) {
        StepFrame();
    }
}

void World::RunFor(double realSeconds) {
    double end = clock_.RealTime() + realSeconds - 1e-9;
    while (clock_.RealTime() < end) {
        StepFrame();
    }
}

bool World::RunUntil(const std::function<bool()>& done, int frameLimit) {
    for (int i = 0; i < frameLimit; ++i) {
        StepFrame();
        if (done()) {
            return true;
        }
    }
    return false;
}

int World::AddStageHook(Stage stage, StageHook hook) {
    int id = nextStageHookId_++;
    stageHooks_[static_cast<std::size_t>(stage)].push_back(
        StageEntry{id, std::make_unique<StageHook>(std::move(hook))});
    return id;
}

void World::RemoveStageHook(int id) {
    for (std::vector<StageEntry>& entries : stageHooks_) {
        auto it = std::find_if(entries.begin(), entries.end(), [id](const StageEntry& e) { return e.id == id; });
        if (it == entries.end()) {
            continue;
        }
        if (stageRunning_) {
            removedStageHooks_.push_back(std::move(it->hook));
        }
        entries.erase(it);
        return;
    }
}

void World::RunStage(Stage stage) {
    FrameProbe* probe = installedProbe;
    if (probe != nullptr) {
        probe->OnStage(stage, true);
    }
    const std::vector<StageEntry>& entries = stageHooks_[static_cast<std::size_t>(stage)];
    if (!entries.empty()) {
        // A snapshot: a hook may add or remove hooks, its own included (a removed hook is kept
        // until the outermost stage returns).
        std::vector<StageHook*> nested;
        std::vector<StageHook*>& hooks = stageRunning_ ? nested : stageScratch_;
        const bool outermost = !stageRunning_;
        stageRunning_ = true;
        hooks.clear();
        for (const StageEntry& e : entries) {
            hooks.push_back(e.hook.get());
        }
        for (StageHook* h : hooks) {
            try {
                (*h)();
            } catch (const std::exception& e) {
                Log::Error("[World] Engine step failed: {0}", e.what());
            } catch (...) {
                Log::Error("[World] Engine step failed");
            }
        }
        hooks.clear();
        if (outermost) {
            stageRunning_ = false;
            removedStageHooks_.clear();
        }
    }
    if (probe != nullptr) {
        probe->OnStage(stage, false);
    }
}

template <class F> void World::InvokeHook(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("[{0}] {1} on {2} threw: {3}", ShortTypeName(typeid(c)), hook, c.Name(), e.what());
    } catch (...) {
        Log::Error("[{0}] {1} on {2} threw", ShortTypeName(typeid(c)), hook, c.Name());
    }
}

void World::RunStartPoint() {
    if (pendingStart_.empty()) {
        return;
    }
    // The batch's storage is kept between frames (components waiting to be enabled go back
    // every frame); a start point nested in a start hook has its own.
    std::vector<Component*> nested;
    std::vector<Component*>& batch = startRunning_ ? nested : startScratch_;
    const bool outermost = !startRunning_;
    startRunning_ = true;
    batch.clear();
    batch.swap(pendingStart_);
    // Those found switched off at an earlier start point take their places again, as if they had
    // stayed in the list: one switched on by an earlier start hook of this batch starts in it.
    for (Component* c : waitingStart_) {
        c->waitingStart_ = false;
        batch.push_back(c);
    }
    waitingStart_.clear();
    // Creation ids are unique, so an unstable sort gives the same order without a buffer.
    std::sort(batch.begin(), batch.end(),
              [](const Component* a, const Component* b) { return a->creationId_ < b->creationId_; });
    for (Component* c : batch) {
        if (c->destroyed_) {
            continue;
        }
        if (!c->IsEnabledInTree()) {
            // Waits aside until it is switched on again (RefreshComponent brings it back), so a
            // start point with nothing newly switched on costs nothing, however many parts of
            // inactive templates wait.
            c->waitingStart_ = true;
            waitingStart_.push_back(c);
            continue;
        }
        c->startQueued_ = false;
        c->started_ = true;
        // Only a started component is ever called, so it joins the phase lists now: the many
        // that never start (the parts of inactive templates) cost the frame nothing.
        for (std::vector<Component*>& joining : hookJoining_) {
            joining.push_back(c);
        }
        InvokeHook(*c, "OnStart", [c] { c->OnStart(); });
    }
    batch.clear();
    if (outermost) {
        startRunning_ = false;
    }
}

void World::RunPhase(HookList list, void (Component::*hook)(), const char* name) {
    static constexpr std::array<std::uint8_t, HOOK_LIST_COUNT> EMPTY = {
        Component::EMPTY_FIXED, Component::EMPTY_UPDATE, Component::EMPTY_LATE};
    const std::uint8_t empty = EMPTY[static_cast<size_t>(list)];
    std::vector<Component*>& members = hookLists_[static_cast<size_t>(list)];
    JoinStarted(members, hookJoining_[static_cast<size_t>(list)]);
    // Components started during the phase wait for the next one (they join at its start). A
    // component whose default ran leaves the list: `kept` trails the reading index.
    const size_t count = members.size();
    size_t kept = 0;
    FrameProbe* probe =
        installedProbe != nullptr && installedProbe->WatchesComponentHooks() ? installedProbe : nullptr;
    for (size_t i = 0; i < count; ++i) {
        Component* c = members[i];
        if ((c->emptyHooks_ & empty) != 0) {
            continue;
        }
        members[kept++] = c;
        if (!c->IsEnabledInTree()) {
            continue;
        }
        if (probe != nullptr) {
            probe->OnComponentHook(*c, phase_, true);
            InvokeHook(*c, name, [c, hook] { (c->*hook)(); });
            probe->OnComponentHook(*c, phase_, false);
        } else {
            InvokeHook(*c, name, [c, hook] { (c->*hook)(); });
        }
    }
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(kept),
                  members.begin() + static_cast<std::ptrdiff_t>(count));
}

void World::JoinStarted(std::vector<Component*>& members, std::vector<Component*>& joining) {
    if (joining.empty()) {
        return;
    }
    // Both runs in creation order, merged from the back in place: the phase calls its members
    // in creation order whenever they started.
    const auto byCreation = [](const Component* a, const Component* b) { return a->creationId_ < b->creationId_; };
    std::sort(joining.begin(), joining.end(), byCreation);
    size_t read = members.size();
    size_t take = joining.size();
    members.resize(read + take);
    for (size_t write = members.size(); take > 0;) {
        if (read > 0 && byCreation(joining[take - 1], members[read - 1])) {
            members[--write] = members[--read];
        } else {
            members[--write] = joining[--take];
        }
    }
    joining.clear();
}

void World::NotifyAppFocus(bool focused) {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c->destroyed_ && c->IsEnabledInTree()) {
            InvokeHook(*c, "OnAppFocus", [c, focused] { c->OnAppFocus(focused); });
        }
    }
}

void World::Reclaim() {
    if (graveObjects_.empty() && graveComponents_.empty() && graveScenes_.empty()) {
        return;
    }
    const size_t before = components_.size();
    const auto gone = [](Component* c) { return c->destroyed_; };
    components_.erase(std::remove_if(components_.begin(), components_.end(), gone), components_.end());
    for (std::vector<Component*>& members : hookLists_) {
        members.erase(std::remove_if(members.begin(), members.end(), gone), members.end());
    }
    for (std::vector<Component*>& joining : hookJoining_) {
        joining.erase(std::remove_if(joining.begin(), joining.end(), gone), joining.end());
    }
    for (TypeIndexEntry& entry : typeIndex_) {
        if (entry.scanned == before) {
            // Fully caught up: the survivors keep their order, so only the reclaimed go.
            entry.matches.erase(
                std::remove_if(entry.matches.begin(), entry.matches.end(),
                               [](const TypedComponent& m) { return m.component->destroyed_; }),
                entry.matches.end());
            entry.scanned = components_.size();
        } else {
            entry.matches.clear();
            entry.scanned = 0;
        }
    }
    for (std::vector<Component*>* starting : {&pendingStart_, &waitingStart_}) {
        starting->erase(std::remove_if(starting->begin(), starting->end(), gone), starting->end());
    }
    // A destructor may destroy more; loop until the graves stay empty.
    while (!graveObjects_.empty() || !graveComponents_.empty()) {
        auto objects = std::move(graveObjects_);
        auto comps = std::move(graveComponents_);
        graveObjects_.clear();
        graveComponents_.clear();
        comps.clear();
        objects.clear();
    }
    graveScenes_.clear();
}

// Object model services ------------------------------------------------------------------------

void World::RegisterComponent(Component& c) {
    components_.push_back(&c);
}

void World::ComponentAttached(Component& c) {
    if (InBatch()) {
        c.awaitingBatch_ = true;
        batchComponents_.push_back(&c);
        return;
    }
    RefreshComponent(c);
}

void World::RefreshComponent(Component& c) {
    if (c.destroyed_ || c.awaitingBatch_) {
        return;
    }
    Object& o = *c.object_;
    if (o.destroyed_) {
        return;
    }
    if (!c.created_) {
        if (!o.activeInTree_) {
            return;
        }
        c.created_ = true;
        InvokeHook(c, "OnCreate", [&c] { c.OnCreate(); });
        if (c.destroyed_ || o.destroyed_) {
            return;
        }
    }
    bool want = c.enabled_ && o.activeInTree_;
    if (want == c.notified_) {
        return;
    }
    c.notified_ = want;
    if (want) {
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStart_.push_back(&c);
        } else if (c.waitingStart_) {
            c.waitingStart_ = false;
            waitingStart_.erase(std::find(waitingStart_.begin(), waitingStart_.end(), &c));
            pendingStart_.push_back(&c);
        }
        InvokeHook(c, "OnEnable", [&c] { c.OnEnable(); });
    } else {
        InvokeHook(c, "OnDisable", [&c] { c.OnDisable(); });
    }
}

void World::CollectActivation(Object& root, TreeScratch& scratch) {
    root.CollectTree(scratch.objects);
    for (Object* o : scratch.objects) {
        o->activeInTree_ = o->activeSelf_ && (o->parent_ == nullptr || o->parent_->activeInTree_);
    }
    ComponentsInOrder(scratch.objects, scratch.components);
}

void World::ActivateTree(Object& root) {
    ScratchStack<TreeScratch>::Lease tree(treeScratch_);
    CollectActivation(root, *tree);
    for (Ref<Component>& ref : tree->components) {
        if (Component* c = ref.Get()) {
            RefreshComponent(*c);
        }
    }
}

void World::DeactivateTree(Object& root) {
    ScratchStack<TreeScratch>::Lease tree(treeScratch_);
    CollectActivation(root, *tree);
    std::vector<Ref<Component>>& comps = tree->components;
    for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
        if (Component* c = it->Get()) {
            if (!c->object_->activeInTree_) {
                // Pending work of a deactivated host ends, and a later reactivation does not
                // bring it back.
                scheduler_.StopRoutinesOf(*c);
                scheduler_.CancelAllCalls(*c);
            }
            RefreshComponent(*c);
        }
    }
}

void World::DestroyObject(Object& object) {
    if (object.destroyed_) {
        return;
    }
    ScratchStack<TreeScratch>::Lease scratch(treeScratch_);
    std::vector<Object*>& tree = scratch->objects;
    object.CollectTree(tree);
    for (Object* o : tree) {
        o->destroyed_ = true; // lookups skip it; a second Destroy returns at once
    }
    std::vector<Ref<Component>>& comps = scratch->components;
    ComponentsInOrder(tree, comps);
    for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
        Component* c = it->Get();
        if (c != nullptr && c->notified_) {
            c->notified_ = false;
            InvokeHook(*c, "OnDisable", [c] { c->OnDisable(); });
        }
    }
    for (auto& ref : comps) {
        Component* c = ref.Get();
        if (c != nullptr && c->created_ && !c->destroyed_) {
            InvokeHook(*c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    for (Object* o : tree) {
        for (auto& c : o->components_) {
            if (!c->destroyed_) {
                c->destroyed_ = true;
                scheduler_.StopRoutinesOf(*c);
                scheduler_.CancelAllCalls(*c);
                Detail::HandleTable::Release(c->handle_);
            }
        }
        Detail::HandleTable::Release(o->handle_);
    }
    if (std::unique_ptr<Object> owned = object.DetachFromParent()) {
        graveObjects_.push_back(std::move(owned));
    }
}

void World::DestroyComponent(Component& c) {
    // While its object is being destroyed, the object's destruction runs the component's hooks
    // once; a sibling's OnDestroy destroying it must not run them a second time.
    if (c.destroyed_ || c.object_->destroyed_) {
        return;
    }
    if (c.notified_) {
        c.notified_ = false;
        InvokeHook(c, "OnDisable", [&c] { c.OnDisable(); });
    }
    if (c.destroyed_) {
        return;
    }
    if (c.created_) {
        InvokeHook(c, "OnDestroy", [&c] { c.OnDestroy(); });
    }
    if (c.destroyed_) {
        return;
    }
    c.destroyed_ = true;
    scheduler_.StopRoutinesOf(c);
    scheduler_.CancelAllCalls(c);
    Detail::HandleTable::Release(c.handle_);
    Object& o = *c.object_;
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&c](const auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) {
        graveComponents_.push_back(std::move(*it));
        o.components_.erase(it);
    }
}

size_t World::NextTypeSlot() {
    static size_t next = 0;
    return next++;
}

bool World::IsFindable(const Component* c, bool includeInactive) const {
    return !c->destroyed_ && !c->object_->destroyed_ && (includeInactive || c->object_->activeInTree_);
}

int World::LiveComponentCount() const {
    return static_cast<int>(
        std::count_if(components_.begin(), components_.end(), [](Component* c) { return !c->destroyed_; }));
}

// Batches ----------------------------------------------------------------------------------------

void World::BeginBatch() {
    ++batchDepth_;
}

void World::EndBatch() {
    if (batchDepth_ == 0) {
        return;
    }
    if (--batchDepth_ > 0) {
        return;
    }
    std::vector<Object*> objects = std::move(batchObjects_);
    std::vector<Component*> comps = std::move(batchComponents_);
    batchObjects_.clear();
    batchComponents_.clear();

    // Hierarchy order: each batch root (an object whose parent was not built in this batch)
    // depth first, then components added to objects that existed before.
    std::vector<Object*> order;
    for (Object* o : objects) {
        if (!o->destroyed_ && (o->parent_ == nullptr || !o->parent_->inBatch_)) {
            o->CollectTree(order);
        }
    }
    for (Object* o : objects) {
        o->inBatch_ = false;
    }
    std::vector<Ref<Component>> run;
    for (Ref<Component>& ref : ComponentsInOrder(order)) {
        if (ref && ref->awaitingBatch_) {
            run.push_back(ref);
        }
    }
    for (Component* c : comps) {
        if (!c->destroyed_ && c->awaitingBatch_ &&
            std::find(run.begin(), run.end(), Ref<Component>(c)) == run.end()) {
            run.emplace_back(c);
        }
    }
    for (auto& ref : run) {
        if (ref) {
            ref->awaitingBatch_ = false;
        }
    }
    for (auto& ref : run) {
        if (Component* c = ref.Get()) {
            RefreshComponent(*c);
        }
    }
}

// Scenes -----------------------------------------------------------------------------------------

Scene& World::ActiveScene() {
    return *scenes_.back();
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) {
        out.push_back(s.get());
    }
    return out;
}

std::shared_ptr<Operation<Scene*>> World::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<Operation<Scene*>>([this, name]() -> Scene* {
        if (!SceneRegistry::Contains(name)) {
            throw std::runtime_error("scene not found: " + name);
        }
        return &ReplaceScenes(name);
    });
    scheduler_.EnqueueOperation(op);
    return op;
}

Scene& World::ReplaceScenes(const std::string& name) {
    // The old scenes stay the active ones while their objects are destroyed, so an object that
    // a destroy hook creates without a parent lands in a scene that is going away, and goes
    // with it.
    for (int round = 0;; ++round) {
        bool any = false;
        for (const auto& s : scenes_) {
            for (Object* root : s->Roots()) {
                any = true;
                DestroyObject(*root);
            }
        }
        if (!any) {
            break;
        }
        if (round == SCENE_TEARDOWN_ROUNDS) {
            Log::Error("[World] Objects kept creating objects while scene {0} replaced the old scenes",
                       name);
            break;
        }
    }
    for (auto& s : scenes_) {
        graveScenes_.push_back(std::move(s));
    }
    scenes_.clear();
    scenes_.push_back(std::make_unique<Scene>(*this, name));
    Scene& scene = *scenes_.back();
    const SceneBuilder* builder = SceneRegistry::Find(name);
    BeginBatch();
    try {
        (*builder)(scene);
    } catch (const std::exception& e) {
        Log::Error("[World] Building scene {0} failed: {1}", name, e.what());
    } catch (...) {
        Log::Error("[World] Building scene {0} failed", name);
    }
    EndBatch();
    return scene;
}

void World::MarkPersistent(Object& object) {
    if (object.destroyed_) {
        return;
    }
    Object& root = object.Root();
    if (&root != &object) {
        Log::Warning("[World] {0} is not a root object; its root {1} is kept across scene loads instead",
                     object.Name(), root.Name());
    }
    if (root.scene_ == persistent_.get()) {
        return;
    }
    std::unique_ptr<Object> owned = root.DetachFromParent();
    if (!owned) {
        return;
    }
    persistent_->roots_.push_back(std::move(owned));
    std::vector<Object*> tree;
    root.CollectTree(tree);
    for (Object* o : tree) {
        o->scene_ = persistent_.get();
    }
}

} // namespace Engine
