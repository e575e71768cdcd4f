#pragma once

#include <map>
#include <string>

#include "engine/core/component.h"

// The persistent service object of the game: the energy clock, the water's contact-sound
// clock, countdown texts, the registry of sprite atlases and the star totals.
class Global : public engine::Component {
  public:
    static Global* Instance;
    static Global* GetInstance();

    // One tick of the energy clock.
    void RefreshTime();

    static std::string GetEnergyText();
    static std::string ConvertToTimeString(int sec);

    // Atlas registry: the atlases the menus share, registered once per process.
    static void InitSpritePacker();
    static bool AddSpritePacker(const std::string& atlas);
    static bool HasSpritePacker(const std::string& atlas);
    // Atlas name to resource path, for every registered atlas.
    static const std::map<std::string, std::string>& SpritePackers() { return spriteAtlases; }
    static void ResetSpritePackers();  // for tests

    // Star totals over the level table and the stored stars.
    static int GetOwnStars();
    static int GetOwnStarsFromSection(int sectionId);
    static int GetUnlockFullStars();
    static int GetFullStarsFromSection(int sectionId);

  protected:
    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

  private:
    // Atlas name → resource path; the drawing layer loads the atlas behind it.
    static std::map<std::string, std::string> spriteAtlases;
};
