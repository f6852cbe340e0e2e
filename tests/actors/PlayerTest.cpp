// The hero's looks: which frames each look loads, and how a look change treats the running
// animation.
#include "actors/Player.h"

#include "services/Utils.h"
#include "tests/actors/ActorTestBase.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tolvane::test {
namespace {

// Checks which frames each look puts into the hero's slots and what a look change does to an
// animation that is running, queued or in the middle of the death. A test makes a hero, changes
// the look, steps the scene and then compares the slots with frame names built from the look's
// prefix. The look number also lives in the shared Utils object, which outlasts a single test.
// SetUp therefore sets it to 0, a value no named look uses, so a 41 found later must come from
// creating the hero.
class PlayerTest : public ActorTestBase {
protected:
    void SetUp() override {
        ActorTestBase::SetUp();
        Utils::sharedUtils()->playerLook = 0;
    }
    Player* makeHero(int look = 41) { return add(Player::createActor(look)); }

    // Slots 0, 1, 2, 6 and 7 hold exactly the look's frames, every other slot is empty.
    void expectLook(const Player* hero, const std::string& prefix) {
        EXPECT_EQ(framesOf(hero, 0), framesNamed(numbered(prefix + "_stand_", 1, 27)));
        EXPECT_EQ(framesOf(hero, 1), framesNamed(numbered(prefix + "_walk_", 1, 22)));
        // The death has no pictures of its own: slot 2 plays the first 15 walk frames, and plays
        // them once.
        EXPECT_EQ(framesOf(hero, 2), framesNamed(numbered(prefix + "_walk_", 1, 15)));
        EXPECT_EQ(framesOf(hero, 6), framesNamed(numbered(prefix + "_jump_", 1, 8)));
        EXPECT_EQ(framesOf(hero, 7), framesNamed(numbered(prefix + "_jump_", 9, 14)));
        for (int slot = 0; slot < Actor::kSlotCount; ++slot) {
            const bool filled = slot == 0 || slot == 1 || slot == 2 || slot == 6 || slot == 7;
            EXPECT_EQ(hero->getAnim(slot) != nullptr, filled) << "slot " << slot;
        }
    }
};

TEST_F(PlayerTest, TheHeroIsKindZeroInTheDefaultLook) {
    Player* hero = Player::createActor(41);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->kind, 0);
    EXPECT_EQ(hero->step, -99);
    EXPECT_EQ(hero->currentAnim, 0);
    EXPECT_EQ(Utils::sharedUtils()->playerLook, 41);
    EXPECT_TRUE(shows(hero, "tolvane_walk_01.png")) << "until the first frame runs";
    expectLook(hero, "tolvane");
    EXPECT_EQ(hero->getAnim(0)->getLoops(), engine::Animation::LOOP_FOREVER);
    EXPECT_EQ(hero->getAnim(1)->getLoops(), engine::Animation::LOOP_FOREVER);
    EXPECT_EQ(hero->getAnim(2)->getLoops(), 1u);
}

TEST_F(PlayerTest, ChangeAnims44LoadsTheVikingFramesAndShowsTheFirstStand) {
    Player* hero = makeHero();
    hero->startAnim(1);
    // Gets the walk well under way, so the change has to leave slot 1 and return to standing, not
    // merely swap the frames.
    step(20);
    hero->changeAnims(44);
    EXPECT_EQ(Utils::sharedUtils()->playerLook, 44);
    expectLook(hero, "tolvane_viking");
    EXPECT_EQ(hero->currentAnim, 0);
    step();
    EXPECT_TRUE(shows(hero, "tolvane_viking_stand_01.png"));
}

TEST_F(PlayerTest, TwiceTheSameLookLeavesOneAnimationPerSlotAndOneRunning) {
    Player* hero = makeHero();
    hero->changeAnims(44);
    // Holding references keeps the first set alive after the hero drops it, so its counts can
    // still be read. A count of 1 then means this list is the only owner left.
    std::vector<engine::RefPtr<engine::Animation>> first;
    for (int slot : {0, 1, 2, 6, 7}) {
        first.emplace_back(hero->getAnim(slot));
    }
    hero->changeAnims(44);
    step(); // lets the pool and the stopped animation go
    expectLook(hero, "tolvane_viking");
    for (const auto& old : first) {
        EXPECT_EQ(old->getReferenceCount(), 1u) << "the hero gave up the first set";
    }
    // The stand of the second change should have replaced that of the first, not been added to it.
    EXPECT_EQ(hero->getNumberOfRunningActions(), 1u);
}

TEST_F(PlayerTest, APendingSequenceDoesNotSurviveALookChange) {
    Player* hero = makeHero();
    hero->startAnimSequence(6, 1);
    // Three steps are 0.05 s, well inside the 0.40 s jump, so the hand-over is still waiting when
    // the look changes. The full second that follows would be enough for it to happen.
    step(3);
    hero->changeAnims(42);
    stepSeconds(1);
    EXPECT_EQ(hero->currentAnim, 0) << "the jump's hand-over to walking was cancelled";
    // Any stand frame will do, since the loop has moved on by then and the exact picture is not
    // the point.
    const auto stand = framesOf(hero, 0);
    EXPECT_NE(std::find(stand.begin(), stand.end(), hero->getSpriteFrame()), stand.end())
        << "showing the sport look's stand";
}

TEST_F(PlayerTest, DuringTheDeathTheHeroKeepsItsLastFrame) {
    Player* hero = makeHero();
    hero->startAnim(2);
    stepSeconds(0.3);
    engine::SpriteFrame* dying = hero->getSpriteFrame();
    hero->changeAnims(45);
    // The death lasts 0.75 s and was stopped at about 0.3 s. A second is longer than what
    // remained, so an animation still running would have changed the picture.
    stepSeconds(1);
    EXPECT_EQ(hero->currentAnim, 2);
    EXPECT_EQ(hero->getSpriteFrame(), dying);
    EXPECT_EQ(Utils::sharedUtils()->playerLook, 45);
    expectLook(hero, "tolvane_star");

    hero->currentAnim = -1; // back to life
    hero->startAnim(0);
    step();
    EXPECT_TRUE(shows(hero, "tolvane_star_stand_01.png"));
}

struct LookCase {
    int look;
    const char* prefix;
};

void PrintTo(const LookCase& c, std::ostream* os) {
    *os << "look " << c.look;
}

class PlayerLookTest : public PlayerTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(PlayerLookTest, EveryLookHasTheSameSetAndDurations) {
    const LookCase& c = GetParam();
    Player* hero = makeHero();
    hero->changeAnims(c.look);
    EXPECT_EQ(Utils::sharedUtils()->playerLook, c.look) << "stored even when unknown";
    // Compares the text of the two prefixes, not their addresses.
    EXPECT_STREQ(Player::prefixForLook(c.look), c.prefix);
    expectLook(hero, c.prefix);
    // Each duration is the frame count times 0.05 s: 27, 22, 15, 8 and 6 frames in this order.
    EXPECT_NEAR(hero->getAnimDuration(0), 1.35f, 1e-5f);
    EXPECT_NEAR(hero->getAnimDuration(1), 1.10f, 1e-5f);
    EXPECT_NEAR(hero->getAnimDuration(2), 0.75f, 1e-5f);
    EXPECT_NEAR(hero->getAnimDuration(6), 0.40f, 1e-5f);
    EXPECT_NEAR(hero->getAnimDuration(7), 0.30f, 1e-5f);
}

// The looks 41 to 45 have their own prefixes. 0, 46 and -7 lie outside that range and fall back to
// the default frames, though the number is stored as given.
INSTANTIATE_TEST_SUITE_P(Looks, PlayerLookTest,
                         ::testing::Values(LookCase{41, "tolvane"}, LookCase{42, "tolvane_sport"},
                                           LookCase{43, "tolvane_trendy"},
                                           LookCase{44, "tolvane_viking"},
                                           LookCase{45, "tolvane_star"}, LookCase{0, "tolvane"},
                                           LookCase{46, "tolvane"}, LookCase{-7, "tolvane"}),
                         [](const auto& info) {
                             // Test names may not contain a minus sign, so -7 becomes 1000 + 7 and
                             // the case is called Look1007, which clashes with no other.
                             return "Look" + std::to_string(info.param.look < 0
                                                                ? 1000 - info.param.look
                                                                : info.param.look);
                         });

} // namespace
} // namespace tolvane::test
