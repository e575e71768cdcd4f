#pragma once

#include "engine/ui/event.h"
#include "engine/ui/pressable.h"

namespace engine::ui {

// A tap target: its click event runs when the pointer goes down and up on it while it
// is interactable.
class Button : public Pressable {
  public:
    Event<>& onClick() { return onClick_; }

  protected:
    void clicked() override { onClick_.invoke(); }

  private:
    Event<> onClick_;
};

}  // namespace engine::ui
