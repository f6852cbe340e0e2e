// tolvane-route LEVEL OUT.replay: finds a winning run of a level by playing it headless and
// writes it as a replay. At every quarter second it tries each move (run left or right, jump
// now or a little later, wait) followed by each move again and a wait of a second and a half, each
// try in a forked copy of the game, and keeps the move whose tries got furthest without dying:
// towards the right, through every chest and record-29 item, onto the bosses and to the flag.
//
// tolvane-route --windows LEVEL [REPLAY] [--picture FILE.png]: how forgiving each jump of the
// level's winning replay is (see JumpWindows.h); fails when a window is under the level's goal.
// tolvane-route --prune LEVEL REPLAY: takes out the replay's jumps it wins as well without.
#include "actors/Actor.h"
#include "actors/ActorKind.h"
#include "actors/Player.h"
#include "app/LevelRun.h"
#include "app/route/JumpWindows.h"
#include "app/route/WindowPicture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventKeyboard.h"
#include "engine/scene/TMXTiledMap.h"
#include "engine/system/Director.h"
#include "game/GameScene.h"
#include "levelformat/LevelRecord.h"
#include "services/Utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Key = engine::EventKeyboard::KeyCode;

constexpr int kChunkFrames = 20;   // one decision a third of a second
constexpr int kFollowFrames = 90;  // the run to the right after the two tried moves
constexpr int kJumpHoldFrames = 4; // a jump key is let go again this soon
constexpr double kDead = -1.0e12;
constexpr double kWon = 1.0e12;

struct Move {
    int run;    // -1 left, 0 none, 1 right
    int jumpAt; // frame of the chunk the jump is pressed in, or -1
};

constexpr std::array<Move, 7> kMoves = {{
    {1, -1},
    {1, 0},
    {1, 10},
    {0, -1},
    {-1, -1},
    {-1, 0},
    {0, 0},
}};

// The second move of a try is one of these (fewer forks; the first move has them all).
constexpr std::array<int, 4> kSecondMoves = {0, 1, 2, 3};

// What the hero is doing in one frame; the input hook turns changes into key events.
struct Held {
    int run = 0;
    bool jump = false;
};

class RouteFinder {
public:
    explicit RouteFinder(int level) : level_(level) {}

    // The input hook: the keys of the move of this frame.
    void input(uint64_t frame) {
        if (!started_) {
            return; // no level yet to hear the keys
        }
        const Held want = wanted(frame);
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        auto send = [&](Key key, bool pressed) {
            dispatcher->dispatchKey(key, pressed);
            if (!forked_) {
                char line[64];
                std::snprintf(line, sizeof line, "%llu key %s %d\n",
                              static_cast<unsigned long long>(frame),
                              pressed ? "pressed" : "released", static_cast<int>(key));
                replay_ += line;
            }
        };
        if (want.run != held_.run) {
            if (held_.run != 0) {
                send(held_.run < 0 ? Key::KEY_LEFT_ARROW : Key::KEY_RIGHT_ARROW, false);
            }
            if (want.run != 0) {
                send(want.run < 0 ? Key::KEY_LEFT_ARROW : Key::KEY_RIGHT_ARROW, true);
            }
        }
        if (want.jump != held_.jump) {
            send(Key::KEY_SPACE, want.jump);
        }
        held_ = want;
    }

    // The frame hook: decides at each chunk, and in a forked try reports when its time is up.
    bool observe(GameScene& scene, uint64_t frame) {
        if (!started_) {
            started_ = true;
            startLives_ = scene.lives;
            startChests_ = scene.chestTotal;
            startItems_ = scene.coinTotal;
        }
        if (!forked_) {
            lives_ = scene.lives; // a try dies when it loses one of the lives it started with
        }
        if (forked_) {
            if (dead(scene)) {
                report(kDead + static_cast<double>(frame)); // later deaths are less bad
            }
            if (frame >= tryEnd_) {
                report(score(scene));
            }
        }
        if (frame % kChunkFrames != 0) {
            return true;
        }
        if (forked_ && depth_ == 1) {
            // The second move of a try: the best of every move, each followed by the run.
            const uint64_t end = frame + kChunkFrames + kFollowFrames;
            if (const auto best = bestOf(frame, end, 2)) {
                report(*best);
            }
        }
        if (!forked_) {
            decide(frame);
        }
        return true;
    }

    const std::string& replay() const { return replay_; }
    // A try whose run ended reports how: won, or lost (or out of frames) as a death.
    void endTry(const LevelRunResult& result) const {
        if (forked_) {
            report(result.won ? kWon + result.timeLeft : kDead);
        }
    }

private:
    Held wanted(uint64_t frame) const {
        const auto it = moves_.find(frame / kChunkFrames);
        Held h;
        if (it == moves_.end()) {
            return h; // after the tried moves the hero stands and waits: is where he got safe?
        }
        const Move& m = kMoves[it->second];
        h.run = m.run;
        const int at = static_cast<int>(frame % kChunkFrames);
        h.jump = m.jumpAt >= 0 && at >= m.jumpAt && at < m.jumpAt + kJumpHoldFrames;
        return h;
    }

    void decide(uint64_t frame) {
        const uint64_t end = frame + 2 * kChunkFrames + kFollowFrames;
        double best = 0;
        const int move = bestMove(frame, end, 1, &best);
        if (move < 0) {
            return; // a try, playing on
        }
        moves_[frame / kChunkFrames] = move;
        if (frame % (kChunkFrames * 40) == 0) {
            std::fprintf(stderr, "route: level %d frame %llu move %d score %.0f\n", level_,
                         static_cast<unsigned long long>(frame), move, best);
        }
    }

    // Forks one try per move at this chunk; each runs to `end` (trying again below when
    // `depth` is 1). Returns the best move and its score.
    int bestMove(uint64_t frame, uint64_t end, int depth, double* bestScore) {
        std::vector<std::pair<pid_t, int>> tries;
        for (size_t m = 0; m < kMoves.size(); ++m) {
            int fds[2];
            if (pipe(fds) != 0) {
                std::perror("pipe");
                std::exit(1);
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                forked_ = true;
                depth_ = depth;
                pipe_ = fds[1];
                tryEnd_ = end;
                moves_[frame / kChunkFrames] = static_cast<int>(m);
                return -1; // the try plays on from here
            }
            close(fds[1]);
            tries.emplace_back(pid, fds[0]);
        }
        int best = 0;
        *bestScore = -std::numeric_limits<double>::infinity();
        for (size_t m = 0; m < tries.size(); ++m) {
            double s = kDead * 2;
            if (read(tries[m].second, &s, sizeof s) != static_cast<ssize_t>(sizeof s)) {
                s = kDead * 2;
            }
            close(tries[m].second);
            waitpid(tries[m].first, nullptr, 0);
            if (std::getenv("ROUTE_DEBUG")) {
                std::fprintf(stderr, "  frame %llu move %zu score %.1f\n",
                             static_cast<unsigned long long>(frame), m, s);
            }
            if (s > *bestScore) {
                *bestScore = s;
                best = static_cast<int>(m);
            }
        }
        return best;
    }

    // In a try at depth 1: the best score of the second moves (each in its own fork, one at a
    // time, so a level search keeps to one core per first move).
    // Empty in the forked second move itself.
    std::optional<double> bestOf(uint64_t frame, uint64_t end, int depth) {
        double best = -std::numeric_limits<double>::infinity();
        for (int m : kSecondMoves) {
            int fds[2];
            if (pipe(fds) != 0) {
                _exit(1);
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                depth_ = depth;
                pipe_ = fds[1];
                tryEnd_ = end;
                moves_[frame / kChunkFrames] = static_cast<int>(m);
                return std::nullopt; // played on by the caller's run
            }
            close(fds[1]);
            double s = kDead * 2;
            if (read(fds[0], &s, sizeof s) != static_cast<ssize_t>(sizeof s)) {
                s = kDead * 2;
            }
            close(fds[0]);
            waitpid(pid, nullptr, 0);
            best = std::max(best, s);
        }
        return best;
    }

    bool dead(const GameScene& scene) const {
        return scene.lives < lives_ || (scene.player && scene.player->currentAnim == 2) ||
               (scene.paused && scene.lives <= 0);
    }

    double score(GameScene& scene) const {
        if (Utils::getStarsForLevel(level_) > 0) {
            return kWon + scene.timeLeft;
        }
        const engine::Vec2 hero = scene.player->getPosition();
        double s = hero.x;
        s -= 4000.0 * (scene.chestTotal + scene.coinTotal); // what is left to take
        for (engine::Node* child : scene.map->getChildren()) {
            auto* actor = dynamic_cast<Actor*>(child);
            if (actor == nullptr) {
                continue;
            }
            const int t = actor->recordType;
            if (t == RecordType::BossHarrek || t == RecordType::BossMebbin ||
                t == RecordType::BossBrakk) {
                s -= 20000.0 * std::max(0, actor->hitPoints);
                if (actor->hitPoints > 0 && actor->isVisible() && actor->getPositionY() > 0) {
                    s -= 2.0 * std::fabs(actor->getPositionX() - hero.x);
                }
            }
        }
        if (scene.exitFlag && scene.exitFlag->isVisible() && scene.coinTotal <= 0) {
            s -= 0.5 * std::fabs(scene.exitFlag->getPositionX() - hero.x);
        }
        return s;
    }

    [[noreturn]] void report(double s) const {
        const ssize_t n = write(pipe_, &s, sizeof s);
        (void)n;
        _exit(0);
    }

    int level_;
    std::map<uint64_t, int> moves_; // chunk -> move
    Held held_;
    std::string replay_;
    bool started_ = false;
    bool forked_ = false;
    int depth_ = 0;
    int pipe_ = -1;
    uint64_t tryEnd_ = 0;
    int startLives_ = 0;
    int lives_ = 0;
    int startChests_ = 0;
    int startItems_ = 0;
};

// A replay's lines, and the run it plays.
struct ReplayText {
    std::vector<std::string> lines;

    static std::optional<ReplayText> read(const std::string& path) {
        std::ifstream in(path);
        if (!in) {
            return std::nullopt;
        }
        ReplayText text;
        for (std::string line; std::getline(in, line);) {
            text.lines.push_back(line);
        }
        return text;
    }
    bool write(const std::string& path) const {
        std::ofstream out(path, std::ios::trunc);
        for (const std::string& line : lines) {
            out << line << '\n';
        }
        return static_cast<bool>(out);
    }
    struct Played {
        LevelRunResult result;
        float lowest = std::numeric_limits<float>::max(); // the hero's lowest, map pixels
    };
    Played play(int level, const std::string& scratch) const {
        Played played;
        if (!write(scratch)) {
            return played;
        }
        LevelRun run;
        run.level = level;
        run.replay = scratch;
        run.maxFrames = 60 * 540;
        run.observe = [&played](GameScene& scene, uint64_t) {
            if (scene.player && scene.player->currentAnim != AnimSlot::Death) {
                played.lowest = std::min(played.lowest, scene.player->getPositionY());
            }
            return true;
        };
        played.result = playLevel(run);
        return played;
    }
};

// "<frame> key pressed|released <code>" of the Space key, or nothing.
std::optional<bool> spaceLine(const std::string& line) {
    char state[16] = {};
    unsigned long long frame = 0;
    int code = 0;
    if (std::sscanf(line.c_str(), "%llu key %15s %d", &frame, state, &code) != 3 ||
        code != static_cast<int>(Key::KEY_SPACE)) {
        return std::nullopt;
    }
    return std::string_view(state) == "pressed";
}

// --prune: each jump of the replay (the last first) is taken out when the run still wins as
// well without it and the hero goes no lower (not through a pit he should have jumped). A hop
// the search made for nothing costs the jump after it the frames before the hop's landing.
int pruneReplay(int level, const std::string& path) {
    std::optional<ReplayText> text = ReplayText::read(path);
    if (!text) {
        std::fprintf(stderr, "tolvane-route: %s cannot be read\n", path.c_str());
        return 1;
    }
    const std::string scratch = path + ".pruning";
    const ReplayText::Played first = text->play(level, scratch);
    if (!first.result.won) {
        std::fprintf(stderr, "tolvane-route: %s does not win level %d\n", path.c_str(), level);
        std::remove(scratch.c_str());
        return 1;
    }
    int removed = 0;
    for (size_t i = text->lines.size(); i-- > 0;) {
        if (spaceLine(text->lines[i]) != true) {
            continue;
        }
        ReplayText without = *text;
        without.lines.erase(without.lines.begin() + static_cast<std::ptrdiff_t>(i));
        for (size_t j = i; j < without.lines.size(); ++j) {
            if (spaceLine(without.lines[j]) == false) {
                without.lines.erase(without.lines.begin() + static_cast<std::ptrdiff_t>(j));
                break;
            }
        }
        const ReplayText::Played r = without.play(level, scratch);
        if (r.result.won && r.result.stars >= first.result.stars &&
            r.result.lives >= first.result.lives && r.lowest >= first.lowest) {
            *text = std::move(without);
            ++removed;
        }
    }
    std::remove(scratch.c_str());
    std::printf("level %d: %d jumps taken out\n", level, removed);
    return text->write(path) ? 0 : 1;
}

// --windows: one line per jump, the narrowest last; status 1 when it misses the goal.
int reportWindows(int argc, char** argv) {
    route::WindowSearch search;
    std::string picture;
    std::vector<std::string> words;
    for (int i = 2; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--picture" && i + 1 < argc) {
            picture = argv[++i];
        } else {
            words.emplace_back(argv[i]);
        }
    }
    if (words.empty() || words.size() > 2 || std::atoi(words[0].c_str()) < 1) {
        std::fprintf(stderr, "usage: tolvane-route --windows LEVEL [REPLAY] [--picture FILE]\n");
        return 2;
    }
    search.level = std::atoi(words[0].c_str());
    char replay[64];
    std::snprintf(replay, sizeof replay, "/levels/replays/level%02d.replay", search.level);
    search.replay = words.size() > 1 ? words[1] : std::string(TOLVANE_SOURCE_DIR) + replay;
    const route::WindowReport report = route::measureJumpWindows(search);
    if (!report.problem.empty()) {
        std::fprintf(stderr, "tolvane-route: %s\n", report.problem.c_str());
        return 1;
    }
    const int goal = route::windowGoal(search.level);
    for (const route::JumpWindow& jump : report.jumps) {
        std::printf("jump %d at x=%.0f: window %d frames (%d earlier, %d later, %s)%s\n",
                    jump.number, jump.takeOffX, jump.frames(), jump.earlier, jump.later,
                    jump.obstacle == route::Obstacle::Gap ? "gap" : "step",
                    jump.frames() < goal ? " under the goal" : "");
    }
    const auto [low, high] = report.standingHeights();
    std::printf("route heights: %.0f to %.0f map px\n", low, high);
    std::printf("narrowest window: %d frames\n", report.narrowest());
    if (!picture.empty()) {
        if (const std::string error = route::drawWindowPicture(search.level, report, picture);
            !error.empty()) {
            std::fprintf(stderr, "tolvane-route: %s\n", error.c_str());
            return 1;
        }
    }
    if (!report.jumps.empty() && report.narrowest() < goal) {
        std::fprintf(stderr,
                     "tolvane-route: level %d: a jump window is under its goal of %d frames\n",
                     search.level, goal);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "--windows") {
        return reportWindows(argc, argv);
    }
    if (argc == 4 && std::string_view(argv[1]) == "--prune") {
        return pruneReplay(std::atoi(argv[2]), argv[3]);
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: tolvane-route LEVEL OUT.replay [MAX_FRAMES]\n"
                             "       tolvane-route --windows LEVEL [REPLAY] [--picture FILE]\n"
                             "       tolvane-route --prune LEVEL REPLAY\n");
        return 2;
    }
    const int level = std::atoi(argv[1]);
    RouteFinder finder(level);
    LevelRun run;
    run.level = level;
    run.seed = 1;
    // The level's time limit and a minute more: a slower run would not be worth recording.
    const int limit = level <= 5 ? 120 : level <= 15 ? 300 : level <= 25 ? 360 : 480;
    run.maxFrames = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 60 * (limit + 60);
    run.input = [&](uint64_t frame) { finder.input(frame); };
    run.observe = [&](GameScene& scene, uint64_t frame) { return finder.observe(scene, frame); };
    const LevelRunResult found = playLevel(run);
    finder.endTry(found);
    std::printf("level %d: %s in %llu frames, %d stars, %.1f s left, %d coins, %d lives\n", level,
                found.won ? "won" : "NOT won", static_cast<unsigned long long>(found.frames),
                found.stars, found.timeLeft, found.coins, found.lives);
    // A run that did not win is kept too, beside, to see where the search got stuck.
    const std::string path = found.won ? std::string(argv[2]) : std::string(argv[2]) + ".lost";
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    std::fprintf(out,
                 "# level %02d, found by tolvane-route: keyboard input, run right and jump\n"
                 "level %d\nseed 1\n%s",
                 level, level, finder.replay().c_str());
    std::fclose(out);
    return found.won ? 0 : 1;
}
