/*
 * Gives the shared events of PlayerSystemEvents their storage and empties them as a group. The
 * events are constructed during static initialisation, each starting with an empty handler list.
 * Static initialisers in other files must not add to or raise them, since the order between files
 * is not fixed.
 */
#include "game/core/change_events.h"

ChangeEvent<float, float> PlayerSystemEvents::EventRefreshCoin;
ChangeEvent<Define::LookType> PlayerSystemEvents::EventRefreshGlassLook;
ChangeEvent<> PlayerSystemEvents::EventReloadScene;
ChangeEvent<float> PlayerSystemEvents::EventRefreshFillAmount;
ChangeEvent<int> PlayerSystemEvents::EventRefreshStore;
ChangeEvent<bool> PlayerSystemEvents::EventShowHint;
ChangeEvent<bool> PlayerSystemEvents::EventSetHintButtonEnabled;
ChangeEvent<> PlayerSystemEvents::EventRefreshFreeHintTimes;
ChangeEvent<> PlayerSystemEvents::EventRefreshLanguage;
ChangeEvent<int, bool> PlayerSystemEvents::EventSelectSection;
ChangeEvent<float, float> PlayerSystemEvents::EventRefreshEnergy;
ChangeEvent<> PlayerSystemEvents::EventRefreshDoubleInk;
ChangeEvent<> PlayerSystemEvents::EventRefreshTime;
ChangeEvent<> PlayerSystemEvents::EventRefreshSign;
ChangeEvent<> PlayerSystemEvents::EventRefreshFreeDialTime;
ChangeEvent<int> PlayerSystemEvents::EventUnlockSection;
ChangeEvent<int> PlayerSystemEvents::EventChangeSection;
ChangeEvent<int> PlayerSystemEvents::EventRefreshLevels;
ChangeEvent<int> PlayerSystemEvents::EventSelectLevels;
ChangeEvent<> PlayerSystemEvents::EventRestoreLevelItems;

// Each event is cleared by name, so a new event needs its own line here or its handlers survive
// PlayerSystem::ResetState. Clear swaps in an empty list; a raise already under way holds the old
// list and still calls the rest of its handlers.
void PlayerSystemEvents::ClearAllEvents() {
    EventRefreshCoin.Clear();
    EventRefreshGlassLook.Clear();
    EventReloadScene.Clear();
    EventRefreshFillAmount.Clear();
    EventRefreshStore.Clear();
    EventShowHint.Clear();
    EventSetHintButtonEnabled.Clear();
    EventRefreshFreeHintTimes.Clear();
    EventRefreshLanguage.Clear();
    EventSelectSection.Clear();
    EventRefreshEnergy.Clear();
    EventRefreshDoubleInk.Clear();
    EventRefreshTime.Clear();
    EventRefreshSign.Clear();
    EventRefreshFreeDialTime.Clear();
    EventUnlockSection.Clear();
    EventChangeSection.Clear();
    EventRefreshLevels.Clear();
    EventSelectLevels.Clear();
    EventRestoreLevelItems.Clear();
}
