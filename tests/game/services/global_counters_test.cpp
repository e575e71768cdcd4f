// The coin text, the energy counter, the coin counter and the pop-in of Global.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/text.h"
#include "game/config/global_params.h"
#include "game/core/player_system.h"
#include "game/services/global.h"
#include "services_fixture.h"

namespace {

using Define::Language;
using services_testing::ServicesFixture;

// The short form starts at 100000 and cuts off rather than rounds. English counts thousands, so
// 109999 gives 109K; Chinese counts ten thousands, so the same balance gives 10. With no language
// set the text is empty.
TEST(CoinText, ShortFormsInBothLanguages) {
    struct Case {
        int coins;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {0, "0", "0"},
        {99999, "99999", "99999"},
        {100000, "100K", "10\u4e07"},
        {123456, "123K", "12\u4e07"},
        {109999, "109K", "10\u4e07"},
        {2000000000, "2000000K", "200000\u4e07"},
    };
    for (const auto& c : cases) {
        PlayerSystem::Coins = c.coins;
        PlayerSystem::Language = Language::English;
        EXPECT_EQ(Global::GetCoinText(), c.english) << c.coins;
        PlayerSystem::Language = Language::Chinese;
        EXPECT_EQ(Global::GetCoinText(), c.chinese) << c.coins;
        PlayerSystem::Language = Language::None;
        EXPECT_EQ(Global::GetCoinText(), "") << c.coins;
    }
    // No fixture here puts the statics back, so the language and balance would leak into later
    // tests.
    PlayerSystem::ResetState();
}

engine::ui::Text* makeText(ServicesFixture& f, const char* name) {
    engine::Node* node = f.world->instantiate(
        nlohmann::json{{"name", name},
                       {"components", {{{"type", "RectLayout"}}, {{"type", "Text"}}}}},
        f.canvas(), "test");
    return node->get<engine::ui::Text>();
}

TEST(EnergyCounter, RunsThroughEveryWholeNumberToTheEndThenCallsBack) {
    ServicesFixture f;
    f.setParam(GlobalParamId::MaxEnergy, "5");
    auto* text = makeText(f, "Energy");
    int calls = 0;
    f.global().RunningEnergyEffect(text, 3, 5, 0.2f, [&calls] { ++calls; });
    std::vector<std::string> shown;
    for (int i = 0; i < 30; ++i) {
        f.frames(1);
        // Keeps a text only when it differs from the last one, which turns 30 frames into the
        // sequence of values shown. A skipped number, a step back or an overshoot would change the
        // list.
        if (shown.empty() || shown.back() != text->text()) shown.push_back(text->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3/5", "4/5", "5/5"}));
    EXPECT_EQ(calls, 1);
}

TEST(EnergyCounter, WithoutAnActionItJustEndsOnTheWholePart) {
    ServicesFixture f;
    f.setParam(GlobalParamId::MaxEnergy, "5");
    auto* text = makeText(f, "Energy");
    // 2.75 ends as 2: the fraction is dropped, where rounding would show 3.
    f.global().RunningEnergyEffect(text, 1, 2.75f, 0.2f);
    f.frames(30);
    EXPECT_EQ(text->text(), "2/5");
}

TEST(EnergyCounter, StopsEveryOtherTweenWithoutFinishingIt) {
    ServicesFixture f;
    f.setParam(GlobalParamId::MaxEnergy, "5");
    auto* text = makeText(f, "Energy");
    engine::Node* badge = f.world->createNode("Badge", f.canvas());
    auto popIn = Global::DOScale(*badge);
    int finished = 0;
    // Due at 5 s. The test runs 550 frames, about 9.2 s, so a count of zero means the callback was
    // dropped and not merely late.
    f.tweens.after(5, [&finished] { ++finished; });
    f.frames(150);  // 2.5 s: the badge is growing
    float during = badge->localScale().x;
    ASSERT_GT(during, 0.0f);
    ASSERT_LT(during, 1.2f);

    f.global().RunningEnergyEffect(text, 4, 5, 0.2f);
    f.frames(400);
    EXPECT_FALSE(popIn.isActive());
    // The tolerance allows for a little movement around the moment of the stop; a finished pop-in
    // would stand at 1.
    EXPECT_NEAR(badge->localScale().x, during, 0.05f);  // left where it was
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(text->text(), "5/5");
}

TEST(PopIn, HiddenForTwoSecondsThenOverTheTopAndBack) {
    ServicesFixture f;
    engine::Node* node = f.world->createNode("Reward", f.canvas());
    // Starts from a scale other than 0 or 1, so the zero below shows that DOScale hides the node
    // at once.
    node->setLocalScale({3, 3, 1});
    Global::DOScale(*node);
    EXPECT_EQ(node->localScale().x, 0.0f);
    const std::pair<double, float> checkpoints[] = {
        {1.0, 0.0f}, {1.95, 0.0f}, {2.8, 1.2f}, {3.3, 1.0f}, {5.0, 1.0f}};
    double at = 0;
    for (const auto& [time, scale] : checkpoints) {
        // Steps on from the previous checkpoint. Adding 0.5 rounds to the nearest frame, as a
        // product just under a whole number would otherwise lose one: 1.0 to 1.95 s is 57 frames.
        f.frames(static_cast<int>((time - at) * 60 + 0.5));
        at = time;
        EXPECT_NEAR(node->localScale().x, scale, 0.03f) << "at " << time << " s";
        EXPECT_NEAR(node->localScale().y, scale, 0.03f) << "at " << time << " s";
    }
}

TEST(CoinCounter, ShowsTheWholeBalance) {
    ServicesFixture f;
    auto* text = makeText(f, "Coins");
    PlayerSystem::Coins = 1234567;
    f.global().RunningCoinEffect(text);
    // Written out in full, unlike GetCoinText, which would shorten this balance to 1234K in
    // English.
    EXPECT_EQ(text->text(), "1234567");
}

}  // namespace
