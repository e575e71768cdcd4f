#pragma once

#include <string>

#include "engine/core/component.h"

// The overlay every scene change goes through: covers the screen, loads the scene, and
// is uncovered by the new scene.
class SceneTransitionPanel : public engine::Component {
  public:
    static SceneTransitionPanel* Instance;
    static SceneTransitionPanel* GetInstance();

    // Covers the screen and loads the scene.
    void In(const std::string& sceneName);
    void In(int buildIndex);
    // Uncovers the screen after a scene change.
    void Out();

    int OutCount() const { return outCount; }

  protected:
    void onCreate() override;
    void onDestroy() override;

  private:
    int outCount = 0;
};
