#pragma once

#include "engine/core/component.h"
#include "engine/physics/contact.h"

// An area just outside the glass rim: counted water that spills over falls normally again.
class GlassOut : public engine::Component, public engine::physics::ContactListener {
  protected:
    void onTriggerBegin(engine::physics::Collider& other) override;
};
