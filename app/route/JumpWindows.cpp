#include "app/route/JumpWindows.h"

#include "actors/ActorKind.h"
#include "actors/Player.h"
#include "app/LevelRun.h"
#include "engine/input/InputReplay.h"
#include "game/GameScene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace route {

namespace {

using Entry = engine::InputReplay::Entry;
using Key = engine::EventKeyboard::KeyCode;

constexpr int kTakeOffFrames = 12;     // a press that lifts the hero within this many frames
constexpr int kSettleFrames = 45;      // after landing: a short landing slides back into the pit
constexpr float kSink = 20.0f;         // map pixels below the take-off: the hero fell in
constexpr float kStepHeight = 60.0f;   // map pixels: a landing this much higher climbed a step
constexpr float kLandSlack = 24.0f;    // map pixels a try may land lower than the run did
constexpr float kBlockedSlack = 80.0f; // map pixels short of the landing: the step stopped him
constexpr float kBehindSlack = 40.0f;  // map pixels a try may end behind the run's landing
constexpr int kHintGoalLevels = 5;     // the levels whose hints teach the game
constexpr int kHintGoalFrames = 15;    // a quarter second
constexpr int kLaterGoalFrames = 8;

// The hero as the search reads him after a frame.
struct Hero {
    float x = 0.0f;
    float y = 0.0f;
    bool airborne = false; // jumping or falling, not carried
    bool carried = false;
    bool dying = false;
    int lives = 0;
    bool seen = false; // a frame the level ran in
};

Hero readHero(const GameScene& scene) {
    Hero hero;
    hero.seen = true;
    hero.lives = scene.lives;
    if (scene.player == nullptr) {
        hero.dying = true;
        return hero;
    }
    const engine::Vec2 at = scene.player->getPosition();
    const int anim = scene.player->currentAnim;
    hero.x = at.x;
    hero.y = at.y;
    hero.carried = scene.carrier != nullptr;
    hero.airborne = !hero.carried && (anim == AnimSlot::JumpUp || anim == AnimSlot::JumpDown);
    hero.dying = anim == AnimSlot::Death;
    return hero;
}

bool isJumpPress(const Entry& e, bool pressed) {
    if ((e.kind != Entry::Kind::KEY && e.kind != Entry::Kind::PAD) || e.pressed != pressed) {
        return false;
    }
    switch (e.key) {
    case Key::KEY_SPACE:
    case Key::KEY_UP_ARROW:
    case Key::KEY_W:
    case Key::KEY_GAMEPAD_A:
        return true;
    default:
        return false;
    }
}

// The replay's input, handed over frame by frame from a list a try may change.
class InputFeed {
public:
    explicit InputFeed(std::vector<Entry> entries) : entries_(std::move(entries)) {}

    void deliver(uint64_t frame) {
        while (next_ < entries_.size() && entries_[next_].frame < frame) {
            ++next_;
        }
        while (next_ < entries_.size() && entries_[next_].frame == frame) {
            engine::InputReplay::dispatch(entries_[next_++]);
        }
    }
    // Another list from `frame` on (what came before was delivered already).
    void replace(std::vector<Entry> entries, uint64_t frame) {
        entries_ = std::move(entries);
        next_ = 0;
        while (next_ < entries_.size() && entries_[next_].frame < frame) {
            ++next_;
        }
    }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    size_t next_ = 0;
};

// A jump press of the replay and what the run did with it.
struct Jump {
    size_t press = 0;   // entry indexes
    size_t release = 0; // == press when the key is never let go
    uint64_t pressFrame = 0;
    int earliest = 0; // shift bounds: the neighbouring jumps' keys stay in their order
    int latest = 0;
    uint64_t takeOff = 0;
    uint64_t land = 0;
    Hero atTakeOff;
    Hero atLand;
    float passX = 0.0f; // the hero's least x over the settling frames after the run's landing
    uint64_t forkFrame() const { return pressFrame + earliest; }
};

// What a try did, written back through its pipe.
struct Outcome {
    bool hurt = false;
    bool tookOff = false;
    bool landed = false;
    bool landCarried = false;
    float landY = 0.0f;
    float minY = std::numeric_limits<float>::max();
    float endX = 0.0f;
};

// One try: the jump's press moved by `shift` frames, or taken out.
struct Try {
    size_t jump = 0;
    std::optional<int> shift; // empty: without the jump
    uint64_t endFrame = 0;
};

class WindowFinder {
public:
    explicit WindowFinder(const WindowSearch& search) : search_(search) {}

    WindowReport run() {
        WindowReport report;
        std::ifstream in(search_.replay, std::ios::binary);
        if (!in) {
            report.problem = search_.replay + ": cannot be read";
            return report;
        }
        std::stringstream text;
        text << in.rdbuf();
        const engine::InputReplay replay = engine::InputReplay::parse(text.str());
        if (!replay.errors().empty()) {
            report.problem = search_.replay + ": " + replay.errors().front();
            return report;
        }
        entries_ = replay.entries();
        seed_ = replay.seed().value_or(1);

        report.won = playReference();
        if (!report.won) {
            report.problem = "the replay does not win level " + std::to_string(search_.level);
            return report;
        }
        findJumps();
        playTries();
        int number = 0;
        for (const Jump& jump : jumps_) {
            if (!obstacles_.count(&jump - jumps_.data())) {
                continue;
            }
            JumpWindow w;
            w.number = ++number;
            w.pressFrame = jump.pressFrame;
            w.takeOffX = jump.atTakeOff.x;
            w.takeOffY = jump.atTakeOff.y;
            w.landX = jump.atLand.x;
            w.landY = jump.atLand.y;
            const auto& found = obstacles_.at(&jump - jumps_.data());
            w.obstacle = found.obstacle;
            w.earlier = found.earlier;
            w.later = found.later;
            report.jumps.push_back(w);
        }
        for (const Hero& h : trace_) {
            report.route.push_back({h.x, h.y, h.seen && !h.airborne && !h.dying});
        }
        return report;
    }

private:
    struct Found {
        Obstacle obstacle = Obstacle::Gap;
        int earlier = 0;
        int later = 0;
    };

    LevelRun levelRun() const {
        LevelRun run;
        run.level = search_.level;
        run.seed = seed_;
        run.maxFrames = 60 * 540; // the longest time limit and a minute more
        return run;
    }

    // The whole replay, the hero read after every frame.
    bool playReference() {
        InputFeed feed(entries_);
        LevelRun run = levelRun();
        run.input = [&](uint64_t frame) { feed.deliver(frame); };
        run.observe = [&](GameScene& scene, uint64_t frame) {
            trace_.resize(frame + 1);
            trace_[frame] = readHero(scene);
            return true;
        };
        const LevelRunResult result = playLevel(run);
        return result.won;
    }

    const Hero* heroAt(uint64_t frame) const {
        return frame < trace_.size() ? &trace_[frame] : nullptr;
    }

    void findJumps() {
        std::vector<Jump> all;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (!isJumpPress(entries_[i], true)) {
                continue;
            }
            Jump jump;
            jump.press = jump.release = i;
            jump.pressFrame = entries_[i].frame;
            for (size_t j = i + 1; j < entries_.size(); ++j) {
                if (entries_[j].key == entries_[i].key && isJumpPress(entries_[j], false)) {
                    jump.release = j;
                    break;
                }
            }
            all.push_back(jump);
        }
        for (size_t k = 0; k < all.size(); ++k) {
            Jump& jump = all[k];
            const auto releaseFrame = static_cast<int64_t>(entries_[jump.release].frame);
            const int64_t after =
                k > 0 ? static_cast<int64_t>(entries_[all[k - 1].release].frame) : 0;
            const int64_t before = k + 1 < all.size() ? static_cast<int64_t>(all[k + 1].pressFrame)
                                                      : std::numeric_limits<int32_t>::max();
            const auto press = static_cast<int64_t>(jump.pressFrame);
            jump.earliest =
                static_cast<int>(std::max<int64_t>(-search_.maxShift, after + 1 - press));
            jump.latest =
                static_cast<int>(std::min<int64_t>(search_.maxShift, before - 1 - releaseFrame));
            if (!tookOffAndLanded(jump)) {
                continue; // the press did nothing (in the air) or the run ended in the jump
            }
            jumps_.push_back(jump);
        }
    }

    bool tookOffAndLanded(Jump& jump) const {
        for (uint64_t f = jump.pressFrame + 1; f <= jump.pressFrame + kTakeOffFrames; ++f) {
            const Hero* now = heroAt(f);
            const Hero* before = heroAt(f - 1);
            if (now && before && now->airborne && !before->airborne) {
                jump.takeOff = f;
                jump.atTakeOff = *before;
                break;
            }
        }
        if (jump.takeOff == 0) {
            return false;
        }
        for (uint64_t f = jump.takeOff + 1; f < trace_.size(); ++f) {
            if (!trace_[f].airborne) {
                jump.land = f;
                jump.atLand = trace_[f];
                break;
            }
        }
        if (jump.land == 0 || jump.land + kSettleFrames >= trace_.size()) {
            return false;
        }
        jump.passX = jump.atLand.x;
        for (uint64_t f = jump.land; f <= jump.land + kSettleFrames; ++f) {
            jump.passX = std::min(jump.passX, trace_[f].x);
        }
        // A jump the run itself does not survive shows no window (it falls off the map's end).
        for (uint64_t f = jump.pressFrame; f <= jump.land + kSettleFrames; ++f) {
            if (trace_[f].dying || trace_[f].lives < trace_[jump.pressFrame].lives) {
                return false;
            }
        }
        return true;
    }

    // The replay once more, stopping at each jump to fork its tries.
    void playTries() {
        if (jumps_.empty()) {
            return;
        }
        InputFeed feed(entries_);
        LevelRun run = levelRun();
        size_t next = 0;
        run.input = [&](uint64_t frame) {
            while (!trying_ && next < jumps_.size() && frame == jumps_[next].forkFrame()) {
                measure(next++, frame, feed);
            }
            feed.deliver(frame);
        };
        run.observe = [&](GameScene& scene, uint64_t frame) {
            if (!trying_) {
                return next < jumps_.size(); // every jump measured: the run is not needed
            }
            follow(readHero(scene), frame);
            return true;
        };
        const LevelRunResult result = playLevel(run);
        if (trying_) {
            // The level ended inside a try: a win passes, a loss was a life lost.
            if (result.won) {
                outcome_.landed = outcome_.tookOff = true;
                outcome_.endX = std::numeric_limits<float>::max();
            } else {
                outcome_.hurt = true;
            }
            report();
        }
    }

    // At the fork frame of jump k: its obstacle, then each side's bound.
    void measure(size_t k, uint64_t frame, InputFeed& feed) {
        const Jump& jump = jumps_[k];
        const auto without = fork({k, std::nullopt, jump.land + kSettleFrames}, frame, feed);
        if (!without) {
            return; // in the try: it plays on from here
        }
        if (std::getenv("ROUTE_DEBUG")) {
            std::fprintf(stderr,
                         "press %llu take-off (%.0f, %.0f) land (%.0f, %.0f) frame %llu; without: "
                         "hurt %d minY %.0f end %.0f\n",
                         static_cast<unsigned long long>(jump.pressFrame), jump.atTakeOff.x,
                         jump.atTakeOff.y, jump.atLand.x, jump.atLand.y,
                         static_cast<unsigned long long>(jump.land), without->hurt, without->minY,
                         without->endX);
        }
        std::optional<Obstacle> obstacle;
        const bool fell = without->hurt && without->minY < jump.atTakeOff.y - kSink;
        const bool climbed = jump.atLand.y - jump.atTakeOff.y > kStepHeight;
        if (fell) {
            obstacle = Obstacle::Gap;
        } else if (climbed && !without->hurt && without->endX < jump.atLand.x - kBlockedSlack) {
            obstacle = Obstacle::Step;
        }
        if (!obstacle) {
            return; // a jump for a coin, over an enemy, or for nothing
        }
        Found found;
        found.obstacle = *obstacle;
        for (int side : {-1, 1}) {
            const int limit = side < 0 ? -jump.earliest : jump.latest;
            const std::optional<int> bound = widest(k, side, limit, frame, feed);
            if (!bound) {
                return;
            }
            (side < 0 ? found.earlier : found.later) = *bound;
        }
        obstacles_[k] = found;
    }

    // The largest shift to one side (up to `limit`) with every shift nearer the run's own
    // passing too: a take-off one frame further out is tried until one fails.
    std::optional<int> widest(size_t k, int side, int limit, uint64_t frame, InputFeed& feed) {
        for (int probe = 1; probe <= limit; ++probe) {
            const int shift = side * probe;
            const uint64_t end = jumps_[k].land + std::max(shift, 0) + kSettleFrames;
            const auto got = fork({k, shift, end}, frame, feed);
            if (!got) {
                return std::nullopt;
            }
            if (std::getenv("ROUTE_DEBUG")) {
                std::fprintf(stderr, "  shift %d: %s (hurt %d, took off %d, landed %d at y %.0f)\n",
                             shift, passes(jumps_[k], *got) ? "passes" : "fails", got->hurt,
                             got->tookOff, got->landed, got->landY);
            }
            if (!passes(jumps_[k], *got)) {
                return probe - 1;
            }
        }
        return limit;
    }

    static bool passes(const Jump& jump, const Outcome& o) {
        return !o.hurt && o.tookOff && o.landed &&
               (o.landCarried || o.landY >= jump.atLand.y - kLandSlack) &&
               o.endX >= jump.passX - kBehindSlack;
    }

    // Forks a try; the parent gets its outcome, the try itself an empty one and plays on.
    std::optional<Outcome> fork(const Try& t, uint64_t frame, InputFeed& feed) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            std::perror("fork");
            std::exit(1);
        }
        if (pid == 0) {
            close(fds[0]);
            trying_ = true;
            try_ = t;
            pipe_ = fds[1];
            feed.replace(changedInput(t), frame);
            return std::nullopt;
        }
        close(fds[1]);
        Outcome o;
        o.hurt = true; // a try that died without a word failed
        if (read(fds[0], &o, sizeof o) != static_cast<ssize_t>(sizeof o)) {
            o = Outcome{};
            o.hurt = true;
        }
        close(fds[0]);
        waitpid(pid, nullptr, 0);
        return o;
    }

    std::vector<Entry> changedInput(const Try& t) const {
        std::vector<Entry> entries = entries_;
        const Jump& jump = jumps_[t.jump];
        if (!t.shift) {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(jump.press));
            if (jump.release != jump.press) {
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(jump.release) - 1);
            }
            return entries;
        }
        entries[jump.press].frame += *t.shift;
        if (jump.release != jump.press) {
            entries[jump.release].frame += *t.shift;
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
        return entries;
    }

    // In a try: what the hero does, frame by frame, until the try's end.
    void follow(const Hero& hero, uint64_t frame) {
        const Jump& jump = jumps_[try_.jump];
        const uint64_t pressed = jump.pressFrame + try_.shift.value_or(0);
        if (hero.dying || hero.lives < trace_[jump.forkFrame()].lives) {
            outcome_.hurt = true; // where he is now is the death's doing, not the jump's
            report();
        }
        outcome_.minY = std::min(outcome_.minY, hero.y);
        outcome_.endX = hero.x;
        if (!outcome_.tookOff && frame > pressed && hero.airborne) {
            outcome_.tookOff = true;
        } else if (outcome_.tookOff && !outcome_.landed && !hero.airborne) {
            outcome_.landed = true;
            outcome_.landY = hero.y;
            outcome_.landCarried = hero.carried;
        }
        if (frame >= try_.endFrame) {
            report();
        }
    }

    [[noreturn]] void report() const {
        const ssize_t n = write(pipe_, &outcome_, sizeof outcome_);
        (void)n;
        _exit(0);
    }

    WindowSearch search_;
    std::vector<Entry> entries_;
    uint64_t seed_ = 1;
    std::vector<Hero> trace_; // the reference run, index = frames run
    std::vector<Jump> jumps_; // every jump that took off and landed
    std::map<size_t, Found> obstacles_;
    // In a forked try:
    bool trying_ = false;
    Try try_;
    int pipe_ = -1;
    Outcome outcome_;
};

} // namespace

int WindowReport::narrowest() const {
    int least = 0;
    for (const JumpWindow& jump : jumps) {
        least = least == 0 ? jump.frames() : std::min(least, jump.frames());
    }
    return least;
}

std::pair<float, float> WindowReport::standingHeights() const {
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    for (const RoutePoint& p : route) {
        if (p.standing) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
    }
    return low <= high ? std::pair{low, high} : std::pair{0.0f, 0.0f};
}

int windowGoal(int level) {
    return level <= kHintGoalLevels ? kHintGoalFrames : kLaterGoalFrames;
}

WindowReport measureJumpWindows(const WindowSearch& search) {
    return WindowFinder(search).run();
}

} // namespace route
