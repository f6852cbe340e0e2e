/*
 * Runs the HTTP client against a loopback server and checks what reaches the completion callback,
 * and when. send() queues a request whose callback copies the response into an Outcome; the
 * Director runs that callback from its main loop, so nothing arrives unless frames are pumped.
 * fetch() joins both steps for tests that need one answer, while the tests about frames, batches
 * and shutdown call send() and pump for themselves. Client and Director are singletons shared by
 * these steps, and the fixture renews them for each test.
 */
#include "engine/system/HttpClient.h"

#include "engine/system/Director.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <unistd.h>

using engine::Director;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using tolvane::test::LogCapture;

namespace {

// Bounds a wait so that a broken client fails the test instead of hanging it.
constexpr int kMaxPumpFrames = 20000;

// A copy of what the callback saw, so the test can check it after the response itself is gone. The
// thread and frame record where and when the callback ran; a code of -1 means that no callback
// filled it in.
struct Outcome {
    long code = -1;
    bool succeed = false;
    std::string body;
    std::string error;
    std::string tag;
    bool sameRequest = false;
    std::thread::id thread;
    uint64_t frame = 0;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        HttpClient::destroyInstance();
        client_ = HttpClient::getInstance();
        // Both limits are in seconds. They are long enough for local answers, and the timeout test
        // lowers the read limit for itself.
        client_->setTimeoutForConnect(5);
        client_->setTimeoutForRead(10);
    }
    void TearDown() override {
        // The client goes first, while the Director that runs its completions still exists.
        HttpClient::destroyInstance();
        Director::destroyInstance();
    }

    // Sends and fills `out` from the completion, which the Director runs in some frame.
    void send(const std::string& url, std::optional<Outcome>& out, const std::string& tag = "t",
              HttpRequest::Type type = HttpRequest::Type::GET, const std::string& data = {}) {
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setTag(tag);
        request->setRequestType(type);
        request->setRequestData(data.data(), data.size());
        // The callback writes through a reference, so the caller's optional must stay alive and in
        // place until delivery or until the client is destroyed. The request is captured as a
        // plain pointer and used only for comparison.
        request->setResponseCallback([&out, request](HttpClient*, HttpResponse* response) {
            Outcome o;
            o.code = response->getResponseCode();
            o.succeed = response->isSucceed();
            o.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
            o.error = response->getErrorBuffer();
            o.tag = response->getHttpRequest()->getTag();
            o.sameRequest = response->getHttpRequest() == request;
            o.thread = std::this_thread::get_id();
            o.frame = Director::getInstance()->getTotalFrames();
            // Assigned once all fields are filled, so has_value() doubles as the sign that the
            // completion has run.
            out = o;
        });
        client_->send(request);
        request->release(); // the client keeps its own reference
    }

    template <typename Pred> void pumpUntil(Pred done) {
        // The condition is tested before each frame, so one that already holds runs no frame at
        // all. 20000 rounds with a 500 microsecond sleep give at least 10 seconds; after that the
        // loop just returns, and the caller has to check whether the result came.
        for (int i = 0; i < kMaxPumpFrames && !done(); ++i) {
            Director::getInstance()->mainLoop(1.0f / 60.0f);
            usleep(500);
        }
    }

    Outcome fetch(const std::string& url, HttpRequest::Type type = HttpRequest::Type::GET,
                  const std::string& data = {}) {
        std::optional<Outcome> out;
        send(url, out, "fetch", type, data);
        pumpUntil([&] { return out.has_value(); });
        EXPECT_TRUE(out.has_value()) << "no completion for " << url;
        // Without a completion the caller gets a default Outcome, so its own checks fail too
        // instead of reading an empty optional.
        return out.value_or(Outcome{});
    }

    LoopbackHttpServer server_;
    HttpClient* client_ = nullptr;
};

struct Case {
    const char* path;
    bool succeed;
    long code;        // -1: any
    const char* body; // nullptr: not checked here
    const char* errorHas;
};

constexpr size_t kCap = HttpClient::kMaxBodyBytes;

} // namespace

TEST_F(HttpClientTest, AnswersAreHandedOnAsTheServerGaveThem) {
    // Five hops still land and six fail, which fixes the redirect limit at five. The 404 case
    // counts as a failure yet keeps its status and body, unlike the refused redirects, whose
    // bodies must be empty.
    const Case cases[] = {
        {"/ok", true, 200, "hello from loopback", ""},
        {"/missing", false, 404, "no such page", "404"},
        {"/to/http", true, 200, "hello from loopback", ""},
        {"/hop/5", true, 200, "landed", ""},
        // Redirects to other schemes are refused, and nothing of them is handed on.
        {"/to/ftp", false, -1, "", "ftp"},
        {"/to/file", false, -1, "", "file"},
        {"/to/gopher", false, -1, "", "gopher"},
        {"/hop/6", false, -1, "", "redirect"},
        // A redirect stays on the host first asked, even to this same server by another name.
        {"/away/localhost", false, -1, "", "another host"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Outcome o = fetch(server_.url(c.path));
        EXPECT_EQ(o.succeed, c.succeed);
        // A code of -1 in the table skips this check, since the failed redirects do not promise a
        // particular status.
        if (c.code >= 0) {
            EXPECT_EQ(o.code, c.code);
        }
        EXPECT_EQ(o.body, c.body);
        EXPECT_NE(o.error.find(c.errorHas), std::string::npos) << o.error;
        EXPECT_EQ(o.tag, "fetch");
        EXPECT_TRUE(o.sameRequest);
    }
}

TEST_F(HttpClientTest, OtherSchemesAreRefusedOutright) {
    // These schemes stand in the first address itself, so the refusal does not depend on following
    // a redirect.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "dict://127.0.0.1/"}) {
        SCOPED_TRACE(url);
        Outcome o = fetch(url);
        EXPECT_FALSE(o.succeed);
        EXPECT_EQ(o.body, "");
        EXPECT_NE(o.error, "");
    }
}

TEST_F(HttpClientTest, BodiesOverTheCapFailWithNothingPartial) {
    // A body of exactly 4194304 bytes, the value of kCap, is accepted, and one byte more fails. On
    // failure the body must be empty, even though part of it may already have been received.
    const Case cases[] = {
        {"/bytes/4194304", true, 200, nullptr, ""},
        {"/bytes/4194305", false, -1, "", "larger than"},
        {"/chunked/4194304", true, 200, nullptr, ""},
        {"/chunked/5000000", false, -1, "", "larger than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Outcome o = fetch(server_.url(c.path));
        EXPECT_EQ(o.succeed, c.succeed);
        if (c.succeed) {
            EXPECT_EQ(o.body.size(), kCap);
        } else {
            EXPECT_EQ(o.body, "");
            EXPECT_NE(o.error.find(c.errorHas), std::string::npos) << o.error;
        }
    }
}

TEST_F(HttpClientTest, PostSendsItsBody) {
    Outcome o = fetch(server_.url("/echo"), HttpRequest::Type::POST, "score=12&level=3");
    EXPECT_TRUE(o.succeed);
    EXPECT_EQ(o.body, "POST score=12&level=3");
    // An empty body must still go out as a POST and not turn into a GET, which is why the echo
    // repeats the method.
    o = fetch(server_.url("/echo"), HttpRequest::Type::POST, "");
    EXPECT_EQ(o.body, "POST ");
    o = fetch(server_.url("/echo"));
    EXPECT_EQ(o.body, "GET ");
}

TEST_F(HttpClientTest, ASlowAnswerFailsAtTheTotalTimeout) {
    // The short limit keeps the test quick and takes effect for the next request on the same
    // client.
    client_->setTimeoutForRead(0.3);
    EXPECT_EQ(client_->getTimeoutForRead(), 0.3);
    Outcome o = fetch(server_.url("/slow"));
    EXPECT_FALSE(o.succeed);
    EXPECT_EQ(o.body, "");
    EXPECT_NE(o.error.find("timed out"), std::string::npos) << o.error;
    // The client goes on serving after a timeout.
    client_->setTimeoutForRead(10);
    EXPECT_TRUE(fetch(server_.url("/ok")).succeed);
}

TEST_F(HttpClientTest, AClosedPortFailsWithAnError) {
    LogCapture logs;
    Outcome o =
        fetch("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/ok");
    EXPECT_FALSE(o.succeed);
    // No HTTP status line ever arrived, so the code is 0 and not an HTTP status.
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.body, "");
    EXPECT_NE(o.error, "");
    // The failure is logged once, neither silently dropped nor repeated.
    EXPECT_EQ(logs.count("HttpClient"), 1u);
}

TEST_F(HttpClientTest, TheCompletionRunsOnTheMainThreadInALaterFrame) {
    const auto mainThread = std::this_thread::get_id();
    Director* director = Director::getInstance();
    director->mainLoop(1.0f / 60.0f);

    // Sent from inside a frame, as game code does; the transfer is over before that frame
    // ends, and still the completion waits for a later one.
    std::optional<Outcome> out;
    uint64_t sentInFrame = 0;
    bool deliveredDuringSend = true;
    // The lambda does not run here but inside the next mainLoop call, which places the send in the
    // middle of a frame.
    director->runOnMainThread([&] {
        sentInFrame = director->getTotalFrames();
        send(server_.url("/ok"), out, "later");
        deliveredDuringSend = out.has_value();
        // Waits without pumping frames. The pending count can still fall because the main thread
        // is only sleeping while the transfer goes on elsewhere.
        for (int i = 0; i < kMaxPumpFrames && client_->getPendingCount() > 0; ++i) {
            usleep(500);
        }
    });
    director->mainLoop(1.0f / 60.0f);
    // Together with the check after the frame, this rules out delivery from within send() and
    // delivery at the end of the same frame.
    EXPECT_FALSE(deliveredDuringSend);
    ASSERT_EQ(client_->getPendingCount(), 0u);
    EXPECT_FALSE(out.has_value()) << "delivered in the frame that sent it";

    director->mainLoop(1.0f / 60.0f);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->thread, mainThread);
    EXPECT_GT(out->frame, sentInFrame);
    EXPECT_EQ(out->tag, "later");
    EXPECT_TRUE(out->succeed);
}

TEST_F(HttpClientTest, RequestsQueuedTogetherAllComplete) {
    // Sized once and never resized, because each callback holds a reference to its own element.
    std::vector<std::optional<Outcome>> outs(6);
    for (size_t i = 0; i < outs.size(); ++i) {
        send(server_.url(i % 2 == 0 ? "/ok" : "/missing"), outs[i], "r" + std::to_string(i));
    }
    pumpUntil([&] {
        return std::all_of(outs.begin(), outs.end(), [](const auto& o) { return o.has_value(); });
    });
    for (size_t i = 0; i < outs.size(); ++i) {
        ASSERT_TRUE(outs[i].has_value()) << i;
        // Tag and status are checked per slot: even slots expect 200 and odd ones 404, so answers
        // handed to the wrong request would show up.
        EXPECT_EQ(outs[i]->tag, "r" + std::to_string(i));
        EXPECT_EQ(outs[i]->code, i % 2 == 0 ? 200 : 404);
    }
}

TEST_F(HttpClientTest, DestroyingTheClientMidTransferDeliversNothing) {
    std::optional<Outcome> slow, queued;
    send(server_.url("/slow"), slow);
    send(server_.url("/ok"), queued);
    // Waits until the server has seen a request, so that the client is destroyed in the middle of
    // a transfer. No frames run here, so nothing can be delivered before that point.
    for (int i = 0; i < kMaxPumpFrames && server_.requestCount() == 0; ++i) {
        usleep(500);
    }
    HttpClient::destroyInstance(); // aborts the slow transfer, drops the queued one
    // Ten more frames give a stray completion the chance to run, so empty results really mean that
    // nothing was delivered.
    for (int i = 0; i < 10; ++i) {
        Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    EXPECT_FALSE(slow.has_value());
    EXPECT_FALSE(queued.has_value());
}
