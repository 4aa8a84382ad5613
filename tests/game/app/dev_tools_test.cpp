// The screenshot tool and the test bot's runner, on fake saves, quits and steps.
#include <gtest/gtest.h>

#if QUARROW_DEV_TOOLS
#include "app/dev/dev_shot.hpp"
#include "app/dev/qa_bot.hpp"

namespace {

TEST(DevShot, BurstNamesNumberBeforeTheExtension) {
    // Only a dot inside the last path part, and not at its start, begins an extension:
    // "dir.v2/hit" and ".png" get the number at their end. The index is padded to two digits.
    const std::pair<const char*, const char*> cases[] = {
        {"hit.png", "hit-03.png"}, {"dir.v2/hit", "dir.v2/hit-03"}, {"a/b.c/x.png", "a/b.c/x-03.png"}, {".png", ".png-03"}};
    for (const auto& [in, want] : cases) EXPECT_EQ(DevShot::burst_path(in, 3), want) << in;
}

// The callbacks from make() hold this object's address, so it must stay in place and outlive the
// DevShot; the tests declare it first.
struct ShotRun {
    std::vector<std::string> saved;
    int quits = 0;
    int hits = 0;
    DevShot make(bool display) {
        return DevShot({[this](const std::string& p) {
                            saved.push_back(p);
                            return true;
                        },
                        [this] { ++quits; }, display});
    }
};

TEST(DevShot, OneFrameASecondInThenTheRunEnds) {
    ShotRun run;
    DevShot shot = run.make(true);
    shot.path = "out.png";
    // 59 steps come to 0.983 s, just short of the second. The ten after that cross it and run on,
    // so a second save or quit would show.
    for (int i = 0; i < 59; ++i) shot.process(1.0 / 60);
    EXPECT_TRUE(run.saved.empty());
    for (int i = 0; i < 10; ++i) shot.process(1.0 / 60);
    EXPECT_EQ(run.saved, std::vector<std::string>{"out.png"});
    EXPECT_EQ(run.quits, 1);
}

TEST(DevShot, BurstTriggersOnceAndWritesTheFramesAfter) {
    ShotRun run;
    DevShot shot = run.make(true);
    shot.path = "hit.png";
    shot.burst = 3;
    shot.trigger = [&run] { ++run.hits; };
    // Four seconds in all, far more than the wait and three frames need, so a repeated trigger or
    // a fourth picture would be caught.
    for (int i = 0; i < 120; ++i) shot.process(1.0 / 30);
    EXPECT_EQ(run.hits, 1);
    EXPECT_EQ(run.saved, (std::vector<std::string>{"hit-00.png", "hit-01.png", "hit-02.png"}));
    EXPECT_EQ(run.quits, 1);
}

TEST(DevShot, HeadlessWritesNothing) {
    ShotRun run;
    DevShot shot = run.make(false);
    shot.path = "out.png";
    for (int i = 0; i < 200; ++i) shot.process(0.1);
    EXPECT_TRUE(run.saved.empty());
    EXPECT_EQ(run.quits, 0);
}

using R = QaBot::Result;

struct BotRun {
    std::vector<std::string> lines;
    int code = -1;
    QaBot make(std::vector<QaBot::Step> steps) {
        return QaBot(std::move(steps), {[this](const std::string& l) { lines.push_back(l); },
                                        [this](int c) { code = c; }});
    }
    // Answers go_on until the call numbered "frames", which returns r: with 3, two go_on and then
    // r. The counter is shared by every copy of the step, so a step list is good for one run only.
    static QaBot::Step after(std::string name, int frames, R r, double budget = 60) {
        auto left = std::make_shared<int>(frames);
        return {std::move(name), budget, [left, r](double) { return --*left > 0 ? R::go_on() : r; }};
    }
    // The frame limit keeps a bot that never finishes from hanging the test.
    void run(QaBot& bot, int frames = 1000) {
        for (int i = 0; i < frames && !bot.finished(); ++i) bot.process(0.5);
    }
};

TEST(QaBotRunner, LinesAndExitCodes) {
    struct Case {
        std::vector<QaBot::Step> steps;
        std::vector<std::string> lines;
        int code;
    };
    // A skipped step still lets the run pass, while a failed one ends it before "save". "walk"
    // would need 100 frames of 0.5 s, 50 s in all, against a budget of 10.
    const Case cases[] = {
        {{BotRun::after("new", 3, R::done()), BotRun::after("craft", 1, R::skipped("no crafting")),
          BotRun::after("save", 2, R::done())},
         {"QABOT new ok", "QABOT craft skip no crafting", "QABOT save ok", "QABOT PASS"},
         0},
        {{BotRun::after("new", 1, R::done()), BotRun::after("gather", 2, R::failed("no tree")),
          BotRun::after("save", 1, R::done())},
         {"QABOT new ok", "QABOT gather fail no tree", "QABOT FAIL gather"},
         1},
        {{BotRun::after("walk", 100, R::done(), 10), BotRun::after("save", 1, R::done())},
         {"QABOT walk fail budget out", "QABOT FAIL walk"},
         1},
    };
    for (const Case& c : cases) {
        BotRun run;
        QaBot bot = run.make(c.steps);
        run.run(bot);
        EXPECT_EQ(run.lines, c.lines);
        EXPECT_EQ(run.code, c.code);
    }
}

TEST(QaBotRunner, QuitFirstFailsTheStepItWasOn) {
    BotRun run;
    // "fight" can neither finish nor run out of budget in 20 frames, so the bot is still on it
    // when timed_out() is called.
    QaBot bot = run.make({BotRun::after("new", 1, R::done()), BotRun::after("fight", 1000, R::done(), 1e9)});
    run.run(bot, 20);
    EXPECT_EQ(bot.timed_out(), 1);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"QABOT new ok", "QABOT FAIL fight: timeout"}));
    EXPECT_EQ(run.code, -1);  // the app's own quit carries the code
}

}  // namespace
#endif
