#include "StoreTestDir.h"

#include <csignal>
#include <cstdint>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using engine::UserDefault;

namespace {

constexpr int kKeys = 30;
constexpr int kKills = 25;
constexpr int kMaxRoundsPerChild = 100000;

std::string blobFor(int32_t round) {
    return std::string(3000 + round % 1000, static_cast<char>('a' + round % 26));
}

// The writer: each round sets every key to the round number and flushes, then tells the
// parent which round is on disk. It never exits by itself within a test's span.
[[noreturn]] void runWriter(int ackFd) {
    UserDefault* u = UserDefault::getInstance();
    int32_t round = u->getIntegerForKey("round", 0);
    for (int n = 0; n < kMaxRoundsPerChild; ++n) {
        ++round;
        for (int k = 0; k < kKeys; ++k) {
            u->setIntegerForKey("k" + std::to_string(k), round);
        }
        u->setStringForKey("blob", blobFor(round));
        u->setIntegerForKey("round", round);
        int32_t ack = u->flush() ? round : -1;
        if (write(ackFd, &ack, sizeof ack) != sizeof ack || ack < 0) {
            _exit(2);
        }
    }
    _exit(0);
}

} // namespace

TEST_F(StoreTest, FlushedValuesSurviveRepeatedKillsDuringFlushes) {
    std::mt19937 gen(20261223);
    int32_t lastAcked = 0;
    for (int cycle = 0; cycle < kKills; ++cycle) {
        SCOPED_TRACE("kill " + std::to_string(cycle));
        UserDefault::destroyInstance(); // no connection may cross the fork
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            runWriter(fds[1]);
        }
        close(fds[1]);

        // Let a random number of flushes land, then kill at a random point of the next ones.
        int wanted = 1 + static_cast<int>(gen() % 15);
        int32_t ack = 0;
        for (int got = 0; got < wanted && read(fds[0], &ack, sizeof ack) == sizeof ack; ++got) {
            ASSERT_GT(ack, 0) << "the writer's flush failed";
            lastAcked = ack;
        }
        usleep(gen() % 3000);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "writer ended before it was killed";
        // Acks written before death still count: those rounds were on disk.
        while (read(fds[0], &ack, sizeof ack) == sizeof ack) {
            ASSERT_GT(ack, 0);
            lastAcked = ack;
        }
        close(fds[0]);

        UserDefault* u = UserDefault::getInstance();
        ASSERT_EQ(u->getMovedAsidePath(), "") << "the store was damaged";
        int32_t round = u->getIntegerForKey("round", -1);
        // Every acknowledged round is there; the one in flight is either all there or absent.
        ASSERT_GE(round, lastAcked);
        ASSERT_LE(round, lastAcked + 1);
        for (int k = 0; k < kKeys; ++k) {
            ASSERT_EQ(u->getIntegerForKey("k" + std::to_string(k), -1), round) << "key " << k;
        }
        ASSERT_EQ(u->getStringForKey("blob", ""), blobFor(round));
        lastAcked = round;
    }
    EXPECT_GT(lastAcked, kKills);
}
