#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"

namespace engine {
class World;
}

namespace app {

// The desktop's full-screen advert: our own made-up product on a card, a countdown ring
// and a close button, on an interface canvas above everything else. Watching to the end
// calls `watched` once; closing early calls nothing, so nothing is granted. The count runs
// on unscaled time, so a paused game does not hold the advert up.
class AdvertOverlay : public engine::Component {
  public:
    enum class Kind { Rewarded, Interstitial };
    static constexpr const char* kTemplate = "Prefabs/AdvertOverlay";

    // Builds the overlay from its template, kept across scene loads; nullptr (with the
    // template's own error line) when the template cannot be built.
    static AdvertOverlay* open(engine::World& world, Kind kind, double seconds,
                               std::function<void()> watched);

    Kind kind() const { return kind_; }
    double secondsLeft() const { return left_; }
    bool finished() const { return finished_; }
    // The player gave up (the close button before the end): the overlay goes, nothing is
    // reported. After the end, the same button just takes the overlay away.
    void close();

  protected:
    void onStart() override;
    void onFrame() override;

  private:
    void finish();
    void showSeconds();

    Kind kind_ = Kind::Rewarded;
    double total_ = 5;
    double left_ = 5;
    double elapsed_ = 0;
    bool finished_ = false;
    std::function<void()> watched_;
};

}  // namespace app
