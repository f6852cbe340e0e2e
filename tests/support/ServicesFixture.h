#pragma once

#include "engine/core/Clock.h"
#include "engine/system/Device.h"
#include "engine/system/FileUtils.h"
#include "engine/system/UserDefault.h"
#include "services/LocalizedString.h"
#include "services/Utils.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

// A fresh installation: an empty writable folder and store, a virtual clock in a chosen time
// zone, a fresh Utils and an empty text cache. Header-only: for suites that link
// tolvane_services.
class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tolvane-services-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        savedSearchPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setWritablePath(dir_.string());
        engine::UserDefault::destroyInstance();
        setTimeZone("UTC");
        engine::Clock::setVirtual(1767225600.0);
        Utils::purgeUtils();
        ClearLocalizedCache();
    }
    void TearDown() override {
        ClearLocalizedCache();
        Utils::purgeUtils();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
        engine::Device::setLanguageOverride("");
        engine::Clock::useWallClock();
        std::filesystem::remove_all(dir_);
    }

    static void setTimeZone(const char* tz) {
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    // The instant of a local calendar time in the current zone.
    static double localInstant(int year, int month, int day, int hour = 12, int minute = 0,
                               int second = 0) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        tm.tm_isdst = -1;
        return static_cast<double>(engine::Clock::makeTime(tm));
    }

    // Writes a language file into a folder that the file search finds.
    void writeLanguageFile(const std::string& name, const std::string& text) {
        const std::filesystem::path langDir = dir_ / "lang";
        std::filesystem::create_directories(langDir);
        engine::FileUtils::getInstance()->writeStringToFile(text, (langDir / name).string());
        engine::FileUtils::getInstance()->setSearchPaths({langDir.string()});
    }

    engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

    std::filesystem::path dir_;
    std::vector<std::string> savedSearchPaths_;
};
