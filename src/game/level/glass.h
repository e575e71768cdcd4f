#pragma once

#include "engine/core/component.h"
#include "engine/physics/contact.h"

class GlassFill;

// The glass itself: once it holds water it presses the stick it stands on, once.
class Glass : public engine::Component, public engine::physics::ContactStayListener {
  public:
    GlassFill* glassFill = nullptr;
    bool isHit = false;

  protected:
    void onCreate() override;
    void onContactStay(const engine::physics::Contact& contact) override;
    void onContactEnd(const engine::physics::Contact& contact) override;

  private:
    // The stick under a glass that holds water, not yet pressed; nullptr otherwise.
    class Obstacle* pressable(const engine::physics::Contact& contact);
};
