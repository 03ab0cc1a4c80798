#pragma once
/// A tab group over its child members of which at most one is selected: it keeps the index,
/// plays the members' selected and unselected looks, announces changes and can move the focus
/// onto the selected member. The members are the active ones found when it is created.

#include "engine/async/Task.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace Halvex::UI::Navigation {

class NavigationMember;

class NavigationManager : public Engine::Component {
public:
    /// Told of every change that is not silent.
    Engine::CallbackList<int> OnNavigationUpdate;
    /// Told of a member's hover (its index) and un-hover (−1).
    Engine::CallbackList<int> OnNavigationHover;
    /// Every change, silent ones included.
    Engine::CallbackList<> OnNavUpdate;
    /// Interface sound bucket of a selection by the user; empty: none.
    std::string onSelectSoundId;
    int selectOnAwake = -1;
    bool snapOnSelection = false;
    /// When false, index changes update nothing at all.
    bool isClickable = true;

    const std::vector<Engine::Ref<NavigationMember>>& Members() const { return members; }
    int Length() const { return static_cast<int>(members.size()); }
    int CurrentIndex() const { return currentIndex; }
    void SetCurrentIndex(int value) { currentIndex = Clamp(value); }

    void SetIndex(int value);
    void SetIndex(int value, bool ignoreSnap);
    void SetIndexSilent(int value);
    void OnInteraction(int index);
    void SetInteraction(bool value);
    void OnHover(int index);
    NavigationMember* GetActiveMember() const;
    void RefreshMembers();
    /// Marks the members for the current index and announces it; fire-and-forget.
    void Update(bool isSilent, bool ignoreSnap);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    int Clamp(int value) const;
    Engine::Task<> UpdateTask(bool isSilent, bool ignoreSnap);

    std::vector<Engine::Ref<NavigationMember>> members;
    int currentIndex = 0;
};

} // namespace Halvex::UI::Navigation
