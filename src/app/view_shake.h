#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/node.h"

namespace app {

// The desktop's stand-in for the phone's vibrator: the main camera's view trembles for a
// moment and goes back to where it was. Only the view moves, not the camera's node: the
// strokes hang under it (with the stroke creator) and would jump with it.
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
    double left_ = 0;
    double elapsed_ = 0;
};

}  // namespace app
