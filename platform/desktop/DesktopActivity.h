#pragma once

#include "engine/system/Jni.h"
#include "platform/desktop/AnalyticsLog.h"
#include "platform/desktop/SimulatedAdNetwork.h"
#include "platform/desktop/UrlOpener.h"

#include <string>
#include <vector>

// C++ that behaves as the game's Java activity would, so that the desktop game is whole: the
// static methods of "com/quillmoor/FullActivity", with their exact signatures.
class DesktopActivity : public engine::JniBackend {
public:
    DesktopActivity() = default;
    ~DesktopActivity() override;

    // Makes this the Jni back end until it is destroyed or another one is installed.
    void install();

    bool callStaticVoidMethod(const std::string& className, const std::string& methodName,
                              const std::string& signature,
                              const std::vector<engine::JniArg>& args) override;

    AnalyticsLog& analytics() { return analytics_; }
    UrlOpener& urls() { return urls_; }
    SimulatedAdNetwork& ads() { return ads_; }

private:
    AnalyticsLog analytics_;
    UrlOpener urls_;
    SimulatedAdNetwork ads_;
};
