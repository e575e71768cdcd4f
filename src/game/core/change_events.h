/*
 * Connects code that changes game state with code that shows it, without either knowing the other.
 * Listeners add themselves to a static event, and the code making a change calls the matching On
 * function, which passes its arguments straight to Raise. Nothing is queued or remembered, so a
 * listener added after a raise has to read the current state itself. The events are shared by the
 * whole process and keep their handlers across scene changes until these are removed or cleared.
 */
#pragma once

#include "game/config/define.h"
#include "game/core/change_event.h"

// The twenty change events through which state changes reach the screens, with their
// raisers. Part of PlayerSystem; kept in their own header for readability.
class PlayerSystemEvents {
  public:
    // A method added here must be a non-const void method taking exactly these argument types. The
    // event keeps a bare pointer to the object, so the object has to remove itself before it is
    // destroyed, with the same object and method it was added with.
    static ChangeEvent<float, float> EventRefreshCoin;
    static ChangeEvent<Define::LookType> EventRefreshGlassLook;
    static ChangeEvent<> EventReloadScene;
    static ChangeEvent<float> EventRefreshFillAmount;
    static ChangeEvent<int> EventRefreshStore;
    static ChangeEvent<bool> EventShowHint;
    static ChangeEvent<bool> EventSetHintButtonEnabled;
    static ChangeEvent<> EventRefreshFreeHintTimes;
    static ChangeEvent<> EventRefreshLanguage;
    static ChangeEvent<int, bool> EventSelectSection;
    static ChangeEvent<float, float> EventRefreshEnergy;
    static ChangeEvent<> EventRefreshDoubleInk;
    static ChangeEvent<> EventRefreshTime;
    static ChangeEvent<> EventRefreshSign;
    static ChangeEvent<> EventRefreshFreeDialTime;
    static ChangeEvent<int> EventUnlockSection;
    static ChangeEvent<int> EventChangeSection;
    static ChangeEvent<int> EventRefreshLevels;
    static ChangeEvent<int> EventSelectLevels;
    static ChangeEvent<> EventRestoreLevelItems;

    // Handlers run on the caller's thread before this returns, so state they read must be set
    // beforehand. An exception from one handler leaves through here and the handlers after it are
    // not called.
    static void OnRefreshCoin(float startCoin, float endCoin) {
        EventRefreshCoin.Raise(startCoin, endCoin);
    }
    static void OnRefreshGlassLook(Define::LookType lookType) {
        EventRefreshGlassLook.Raise(lookType);
    }
    static void OnReloadScene() { EventReloadScene.Raise(); }
    static void OnRefreshFillAmount(float fillAmount) { EventRefreshFillAmount.Raise(fillAmount); }
    static void OnRefreshStore(int id) { EventRefreshStore.Raise(id); }
    static void OnShowHint(bool isShow) { EventShowHint.Raise(isShow); }
    static void OnSetHintButtonEnabled(bool enabled) { EventSetHintButtonEnabled.Raise(enabled); }
    static void OnRefreshFreeHintTimes() { EventRefreshFreeHintTimes.Raise(); }
    static void OnRefreshLanguage() { EventRefreshLanguage.Raise(); }
    static void OnSelectSection(int section, bool isShowAnimation) {
        EventSelectSection.Raise(section, isShowAnimation);
    }
    static void OnRefreshEnergy(float startEnergy, float endEnergy) {
        EventRefreshEnergy.Raise(startEnergy, endEnergy);
    }
    static void OnRefreshDoubleInk() { EventRefreshDoubleInk.Raise(); }
    static void OnRefreshTime() { EventRefreshTime.Raise(); }
    static void OnRefreshSign() { EventRefreshSign.Raise(); }
    static void OnRefreshFreeDialTime() { EventRefreshFreeDialTime.Raise(); }
    static void OnUnlockSection(int sectionId) { EventUnlockSection.Raise(sectionId); }
    static void OnChangeSection(int index) { EventChangeSection.Raise(index); }
    static void OnRefreshLevels(int index) { EventRefreshLevels.Raise(index); }
    static void OnSelectLevels(int index) { EventSelectLevels.Raise(index); }
    static void OnRestoreLevelItems() { EventRestoreLevelItems.Raise(); }

    // Drops every handler of every event (a fresh process). For tests.
    static void ClearAllEvents();

  protected:
    // Protected because the class is only a base that lends its static members to PlayerSystem.
    PlayerSystemEvents() = default;
};
