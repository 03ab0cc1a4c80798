/*
 * Keeps one selected index for a group of child members and brings their looks in line with it. A
 * click, a `SetIndex` call or the start-up selection stores a clamped index, then spawns
 * `UpdateTask`, which marks the members, fires the callbacks and may move the focus.
 * `SetCurrentIndex` stops at storing, so the members keep their old marks until the next update.
 * Members must be collected first, as clamping depends on their number.
 */
#include "ui/navigation/NavigationManager.h"

#include "engine/core/Object.h"
#include "ui/PanelSounds.h"
#include "ui/gamepadinput/SnapManager.h"
#include "ui/navigation/NavigationMember.h"

#include <algorithm>

namespace Halvex::UI::Navigation {

void NavigationManager::OnCreate() {
    OnNavUpdate.SetOwner(&GetObject());
    RefreshMembers();
}

void NavigationManager::OnStart() {
    if (selectOnAwake != -1) {
        OnInteraction(selectOnAwake);
    }
}

void NavigationManager::RefreshMembers() {
    members.clear();
    for (NavigationMember* m : GetObject().GetComponentsInChildren<NavigationMember>(false)) {
        members.emplace_back(m);
    }
    // The callbacks hold a handle and look the manager up on each call, so one that fires after
    // the manager is gone does nothing. The captured index is the member's place in `members` and
    // holds only for this list.
    Engine::Ref<NavigationManager> self(this);
    for (int i = 0; i < Length(); ++i) {
        NavigationMember* m = members[i].Get();
        m->OnNavigationMemberClick = [self, i] {
            if (NavigationManager* manager = self.Get()) {
                manager->OnInteraction(i);
            }
        };
        m->onHover.AddListener([self, i] {
            if (NavigationManager* manager = self.Get()) {
                manager->OnNavigationHover.Invoke(i);
            }
        });
        m->onUnHover.AddListener([self] {
            if (NavigationManager* manager = self.Get()) {
                manager->OnNavigationHover.Invoke(-1);
            }
        });
    }
}

int NavigationManager::Clamp(int value) const {
    // With four members 7 becomes 3 and -5 becomes -1; in an empty group both bounds are -1, so
    // nothing is selected.
    return std::clamp(value, -1, std::max(-1, Length() - 1));
}

void NavigationManager::OnInteraction(int index) {
    if (!onSelectSoundId.empty() && PanelSounds::HasPlayer()) {
        PanelSounds::Play(onSelectSoundId);
    }
    currentIndex = Clamp(index);
    Update(false, false);
}

void NavigationManager::SetIndex(int value) {
    SetIndex(value, false);
}

void NavigationManager::SetIndex(int value, bool ignoreSnap) {
    currentIndex = Clamp(value);
    Update(false, ignoreSnap);
}

void NavigationManager::SetIndexSilent(int value) {
    currentIndex = Clamp(value);
    Update(true, false);
}

void NavigationManager::Update(bool isSilent, bool ignoreSnap) {
    Engine::Spawn(UpdateTask(isSilent, ignoreSnap));
}

Engine::Task<> NavigationManager::UpdateTask(bool isSilent, bool ignoreSnap) {
    if (!isClickable) {
        co_return;
    }
    const int index = currentIndex;
    // Index and list are copied because member callbacks run inside the loop and may select again
    // or rebuild `members`.
    const auto snapshot = members;
    for (int i = 0; i < static_cast<int>(snapshot.size()); ++i) {
        NavigationMember* m = snapshot[i].Get();
        if (m == nullptr) {
            continue;
        }
        // Of the other members only one still flagged as selected is switched off, so the rest do
        // not replay their fade.
        if (i == index) {
            m->SetAsActiveMember();
        } else if (m->IsCurrentlySelected()) {
            m->NoLongerActive();
        }
    }
    OnNavUpdate.Invoke();
    if (isSilent) {
        co_return;
    }
    OnNavigationUpdate.Invoke(index);
    if (snapOnSelection && index >= 0 && !ignoreSnap) {
        // Looked up afresh, since a listener above may have changed the selection; null when the
        // index fits no live member.
        if (NavigationMember* m = GetActiveMember()) {
            co_await GamepadInput::SnapManager::AutoSnap(GamepadInput::SnapManager::SnappableRef(m), true);
        }
    }
}

void NavigationManager::SetInteraction(bool value) {
    for (const auto& m : members) {
        if (NavigationMember* member = m.Get()) {
            member->_isInteractable = value;
        }
    }
}

void NavigationManager::OnHover(int index) {
    OnNavigationHover.Invoke(index);
}

NavigationMember* NavigationManager::GetActiveMember() const {
    if (currentIndex < 0 || currentIndex >= Length()) {
        return nullptr;
    }
    return members[currentIndex].Get();
}

} // namespace Halvex::UI::Navigation
