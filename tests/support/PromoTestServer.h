#pragma once

#include "engine/system/Director.h"
#include "engine/system/HttpClient.h"
#include "services/PromoServer.h"
#include "tests/support/LoopbackHttpServer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <functional>
#include <string>
#include <unistd.h>

namespace tolvane::test {

// A cross-promotion server on the loopback interface, installed as the game's promo host for
// as long as it lives. Pair it with a HeadlessTest: pump() runs the frames that deliver the
// downloads.
class PromoTestServer {
public:
    static constexpr const char* kIconPath = "/zub_cdn/icon.png";

    PromoTestServer() {
        engine::HttpClient::destroyInstance();
        PromoServer::setHost(server.url(""));
    }
    ~PromoTestServer() {
        engine::HttpClient::destroyInstance();
        PromoServer::setHost("");
    }
    PromoTestServer(const PromoTestServer&) = delete;
    PromoTestServer& operator=(const PromoTestServer&) = delete;

    std::string url(const std::string& path) const { return server.url(path); }

    void serveConfig(const std::string& json, int status = 200) {
        server.setRoute(PromoServer::kConfigPath, status, json);
    }
    void serveIcon(const std::string& body, int status = 200, const std::string& path = kIconPath) {
        server.setRoute(path, status, body);
    }
    // A configuration naming `iconPath` on this server.
    std::string config(const std::string& iconPath = kIconPath,
                       const std::string& extra = ",\"game\":\"tlv2\"") const {
        return "{\"url\":\"https://games.example.com/next\",\"icon\":\"" + url(iconPath) + "\"" +
               extra + "}";
    }
    int configRequests() const { return server.requestCount(PromoServer::kConfigPath); }
    int iconRequests(const std::string& path = kIconPath) const {
        return server.requestCount(path);
    }

    // Runs frames (with a short real pause each, for the client's worker) until no transfer
    // is pending and its completion has had a frame to arrive in; false on time-out.
    bool pump(const std::function<void()>& frame, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            frame();
            ::usleep(1000);
            if (engine::HttpClient::getInstance()->getPendingCount() == 0) {
                frame(); // the completion is queued for the main thread; let it run
                frame();
                if (engine::HttpClient::getInstance()->getPendingCount() == 0) {
                    return true;
                }
            }
        }
        return false;
    }

    // A PNG picture of the given size, as a server would send it.
    static std::string pngBytes(int width, int height, uint32_t argb = 0xff40a0e0) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(surface, nullptr, argb);
        const std::string path = "/tmp/tolvane-promo-" + std::to_string(::getpid()) + ".png";
        IMG_SavePNG(surface, path.c_str());
        SDL_FreeSurface(surface);
        std::string bytes;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
                bytes.append(buf, n);
            }
            std::fclose(f);
        }
        std::remove(path.c_str());
        return bytes;
    }

    LoopbackHttpServer server;
};

} // namespace tolvane::test
