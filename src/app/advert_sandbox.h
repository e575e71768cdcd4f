#pragma once

#include "engine/core/component.h"

namespace app {

// The advert playground (scene "AdSandbox"): a button that asks for a rewarded video
// worth the usual video coins, and the balance it pays into. With `requestOnStart` it
// asks once as the scene opens, so a run without a pointer (--headless, --screenshot)
// sees the whole round trip.
class AdvertSandbox : public engine::Component {
  public:
    void configure(const nlohmann::json& data) override;
    void RequestVideo();
    int granted() const { return granted_; }

  protected:
    void onStart() override;

  private:
    void ShowBalance();

    bool requestOnStart_ = false;
    int granted_ = 0;
};

}  // namespace app
