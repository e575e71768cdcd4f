#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/routine.h"
#include "engine/render/sprite_library.h"
#include "engine/tween/handle.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace engine::render {
class SpriteView;
}

// The persistent service object of the game: the energy clock, the water's contact-sound
// clock, countdown texts, the registry of sprite atlases, the counters and coin flights
// the panels share, and the star totals.
class Global : public engine::Component {
  public:
    static Global* Instance;
    static Global* GetInstance();

    // One tick of the energy clock.
    void RefreshTime();

    static std::string GetEnergyText();
    static std::string ConvertToTimeString(int sec);

    // --- sprites (global_sprites.cpp) ---------------------------------------------------
    // Atlas registry: the atlases the menus share, registered once per process.
    static void InitSpritePacker();
    static bool AddSpritePacker(const std::string& atlas);
    static bool HasSpritePacker(const std::string& atlas);
    // Atlas name to resource path, for every registered atlas.
    static const std::map<std::string, std::string>& SpritePackers() { return spriteAtlases; }
    static void ResetSpritePackers();  // for tests
    // An atlas by resource path, "SpriteAtlases/Level" (the folder assets/Atlases/Level/);
    // nothing, with one log line, when there is no such folder.
    static std::optional<engine::render::SpriteAtlas> LoadSpriteAtlas(
        const std::string& resourcePath);
    // The folder name behind a resource path: "SpriteAtlases/Level" → "Level".
    static std::string AtlasFolder(const std::string& resourcePath);

    // Shows sprite `name` of a registered atlas. With `nativeSize` the image is sized to
    // half the sprite's pixel size (the art is drawn at twice the layout's scale). An
    // unknown atlas or sprite leaves the image as it was and logs one line; false then.
    static bool SetSprite(engine::ui::Image* image, const std::string& atlas,
                          const std::string& name, bool nativeSize);
    static bool SetSprite(engine::ui::Image* image, const engine::render::SpriteAtlas& atlas,
                          const std::string& name, bool nativeSize);
    // A world sprite; never resized.
    static bool SetSprite(engine::render::SpriteView* renderer, const std::string& atlas,
                          const std::string& name);

    // --- counters (global_counters.cpp) --------------------------------------------------
    // The coin balance in short form: "123K" or "12万" from 100000 on, "" without a language.
    static std::string GetCoinText();
    // Pop-in: hidden for 2 s, then grows past its size and settles.
    static engine::tween::TweenHandle DOScale(engine::Node& node);
    // The full coin balance.
    void RunningCoinEffect(engine::ui::Text* text);
    // Runs the energy counter from `startEnergy` to `endEnergy`; stops every other tween.
    engine::tween::TweenHandle RunningEnergyEffect(engine::ui::Text* text, float startEnergy,
                                                   float endEnergy, float runningTime,
                                                   std::function<void()> action = {});

    // --- coin flight (fly_coin.cpp) ------------------------------------------------------
    // Up to 20 coins fly from the reward to `coinImage` and refresh `coinText` as they
    // land; `eventCoinFlyComplete` runs when the last one has landed. Run it as a routine
    // of this object: GetInstance()->startRoutine(GetInstance()->FlyCoin(...)).
    static constexpr int MaxFlyingCoins = 20;
    static constexpr const char* CoinTemplate = "Effects/Prefabs/Eff_Jinbi";
    engine::Routine FlyCoin(engine::Node* parent, engine::Node* coinImage,
                            engine::ui::Text* coinText, int coin, int userCoin,
                            std::function<void()> eventCoinFlyComplete);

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
    engine::Routine DoLocalPath(engine::NodeRef coin, engine::NodeRef coinImage,
                                engine::NodeRef coinText, int count, int index,
                                std::function<void()> eventCoinFlyComplete);
    // Where `coin` must stand, in its parent's space, to cover `coinImage`.
    static engine::Vec2 LandingPoint(const engine::Node& coin, const engine::Node& coinImage);

    // Atlas name → resource path.
    static std::map<std::string, std::string> spriteAtlases;
    // The clock's two parameters ("interval|maximum") when they were last found unusable.
    std::string badClockSettings;
};
