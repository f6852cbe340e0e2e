#pragma once

#include "engine/system/FileUtils.h"
#include "engine/system/UserDefault.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

// A fresh writable folder per test, with no store open.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tolvane-store-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(dir_);
    }
    void TearDown() override {
        engine::UserDefault::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Closes the store and opens it again from its file.
    engine::UserDefault* reopen() {
        engine::UserDefault::destroyInstance();
        return engine::UserDefault::getInstance();
    }
    // Closes the store and empties its folder, for the next case of a table.
    void startEmpty() {
        engine::UserDefault::destroyInstance();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    std::string storePath() const { return dir_ + "/" + engine::UserDefault::kFileName; }

    std::string dir_;
};
