// The 2D trigger pass: every pair of enabled planar triggers tested after the 3D callbacks,
// enters and exits dispatched the way the 3D ones are (snapshot first, liveness checked).

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/StableSort.h"
#include "engine/core/TypeName.h"
#include "engine/physics/Simulation.h"
#include "engine/physics/Trigger2D.h"
#include "engine/physics/Trigger2DListener.h"

#include <algorithm>
#include <exception>

namespace Engine::Physics::Detail {

// Keeps a handle and checks for no duplicates, so an add must be paired with RemoveTrigger2D; a
// trigger listed twice would be tested against itself.
void Simulation::AddTrigger2D(Trigger2D& trigger) {
    triggers2d_.emplace_back(&trigger);
}

// Leaves previousPairs2d_ alone: the next Step2D finds the removed trigger's pairs missing and
// raises their exits.
void Simulation::RemoveTrigger2D(Trigger2D& trigger) {
    // By identity of the target, which a destroyed one still has while its hooks run.
    triggers2d_.erase(
        std::remove_if(triggers2d_.begin(), triggers2d_.end(),
                       [&trigger](const Ref<Trigger2D>& r) { return r.GetUnchecked() == &trigger; }),
        triggers2d_.end());
}

void Simulation::Step2D() {
    // With no triggers left, a non-empty previous list must still go through, since that is how
    // the last exits get sent.
    if (triggers2d_.empty() && previousPairs2d_.empty()) {
        return;
    }
    std::vector<Trigger2D*> live;
    // Runs parallel to live: shapes[i] belongs to live[i], so both must be pushed together.
    // Sampling once spares recomputing a world shape for each pair.
    std::vector<Shape2D> shapes;
    for (const Ref<Trigger2D>& r : triggers2d_) {
        if (Trigger2D* t = r.Get()) {
            live.push_back(t);
            shapes.push_back(t->WorldShape());
        }
    }
    pairs2d_.clear();
    for (size_t i = 0; i < live.size(); ++i) {
        for (size_t j = i + 1; j < live.size(); ++j) {
            if (!LayersCollide(live[i]->GetObject().Layer(), live[j]->GetObject().Layer()) ||
                !shapes[i].Overlaps(shapes[j])) {
                continue;
            }
            Trigger2D* side[2] = {live[i], live[j]};
            // The lower creation id goes first, so a pair has one key whatever the registration
            // order: ids 9 and 4 give (4, 9) either way. Matching against the last step depends on
            // this.
            if (side[1]->CreationId() < side[0]->CreationId()) {
                std::swap(side[0], side[1]);
            }
            Pair2D p;
            p.key = PairKey{side[0]->CreationId(), side[1]->CreationId()};
            for (int k = 0; k < 2; ++k) {
                p.trigger[k] = Ref<Trigger2D>(side[k]);
                p.object[k] = Ref<Object>(&side[k]->GetObject());
                // Tag and id are copied now because an exit is built from this record a step
                // later, when the trigger may be gone.
                p.tag[k] = side[k]->GetObject().Tag();
                p.id[k] = side[k]->CreationId();
            }
            pairs2d_.push_back(std::move(p));
        }
    }
    // The merge below needs both lists ascending by key; the previous one was sorted here a step
    // ago.
    std::sort(pairs2d_.begin(), pairs2d_.end(),
              [](const Pair2D& a, const Pair2D& b) { return a.key < b.key; });

    struct Event2D {
        bool enter;
        std::uint8_t side;
        // Position in pairs2d_ for an enter, in previousPairs2d_ for an exit, so neither list may
        // change until dispatch ends.
        std::uint32_t index;
        std::uint64_t receiverId;
        std::uint64_t otherId;
        Ref<Component> receiver;
    };
    std::vector<Event2D> events;
    // Queues one event per listening component on both sides, before any hook runs, so hooks
    // cannot alter who was chosen.
    auto add = [&events](bool enter, std::uint32_t index, const Pair2D& p) {
        for (std::uint8_t side = 0; side < 2; ++side) {
            Object* o = p.object[side].Get();
            if (o == nullptr) {
                continue;
            }
            for (int k = 0, n = o->ComponentCount(); k < n; ++k) {
                Component* c = o->ComponentAt(k);
                if (c != nullptr && !c->IsDestroyed() && dynamic_cast<Trigger2DListener*>(c) != nullptr) {
                    events.push_back(
                        Event2D{enter, side, index, c->CreationId(), p.id[1 - side], Ref<Component>(c)});
                }
            }
        }
    };
    size_t i = 0;
    size_t j = 0;
    // Walks both sorted lists together. Previous {(1,2), (3,4)} against current {(3,4), (5,6)}
    // gives an exit for (1,2), nothing for (3,4) and an enter for (5,6).
    while (i < pairs2d_.size() || j < previousPairs2d_.size()) {
        if (j == previousPairs2d_.size() ||
            (i < pairs2d_.size() && pairs2d_[i].key < previousPairs2d_[j].key)) {
            add(true, static_cast<std::uint32_t>(i), pairs2d_[i]);
            ++i;
        } else if (i == pairs2d_.size() || previousPairs2d_[j].key < pairs2d_[i].key) {
            add(false, static_cast<std::uint32_t>(j), previousPairs2d_[j]);
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    // Enters come before exits. Events tie when a receiver's object has two triggers on the same
    // other trigger; keeping input order leaves those in pair-key order.
    Engine::StableSort(events.begin(), events.end(), [](const Event2D& a, const Event2D& b) {
        if (a.enter != b.enter) {
            return a.enter;
        }
        if (a.receiverId != b.receiverId) {
            return a.receiverId < b.receiverId;
        }
        return a.otherId < b.otherId;
    });

    for (const Event2D& e : events) {
        Component* receiver = e.receiver.Get();
        // An earlier hook in this loop may have destroyed or disabled the receiver.
        if (receiver == nullptr || !receiver->IsEnabledInTree()) {
            continue;
        }
        const Pair2D& p = e.enter ? pairs2d_[e.index] : previousPairs2d_[e.index];
        const int other = 1 - e.side;
        // An enter needs both triggers still registered, whereas an exit goes out regardless,
        // because losing a side is itself a reason for one.
        if (e.enter) {
            Trigger2D* a = p.trigger[0].Get();
            Trigger2D* b = p.trigger[1].Get();
            if (a == nullptr || b == nullptr || !a->IsInWorld() || !b->IsInWorld()) {
                continue;
            }
        }
        Trigger2DEvent t;
        t.other = p.trigger[other];
        t.self = p.trigger[e.side];
        t.object = p.object[other];
        t.tag = p.tag[other];
        auto* listener = dynamic_cast<Trigger2DListener*>(receiver);
        const char* hook = e.enter ? "OnTriggerEnter2D" : "OnTriggerExit2D";
        // Caught per event, so a throwing hook stops neither the remaining events nor the swap
        // that ends the step.
        try {
            if (e.enter) {
                listener->OnTriggerEnter2D(t);
            } else {
                listener->OnTriggerExit2D(t);
            }
        } catch (const std::exception& ex) {
            Log::Error("[{0}] {1} on {2} threw: {3}", ShortTypeName(typeid(*receiver)), hook,
                       receiver->Name(), ex.what());
        } catch (...) {
            Log::Error("[{0}] {1} on {2} threw", ShortTypeName(typeid(*receiver)), hook, receiver->Name());
        }
    }
    // Must follow dispatch, as the queued events index into both lists.
    std::swap(previousPairs2d_, pairs2d_);
    pairs2d_.clear();
}

} // namespace Engine::Physics::Detail
