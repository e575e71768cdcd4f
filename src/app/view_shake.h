#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/node.h"

namespace app {

// The desktop's stand-in for the phone's vibrator: the main camera trembles for a moment
// and goes back to where it was.
class ViewShake : public engine::Component {
  public:
    void start(double seconds);
    void stop();
    bool shaking() const { return left_ > 0; }

  protected:
    void onFrame() override;
    void onDestroy() override { stop(); }

  private:
    engine::NodeRef camera_;
    engine::Vec3 rest_;
    double left_ = 0;
    double elapsed_ = 0;
};

}  // namespace app
