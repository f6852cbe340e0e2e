// Both directions of the Java bridge through a real JVM and the test activity class.
#include "engine/system/Jni.h"
#include "engine/system/JniJavaVm.h"
#include "platform/WrapperX.h"
#include "platform/WrapperXDelegate.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kActivity = "com/quillmoor/FullActivity";

// Starts the JVM on the first call and hands the same one to every later test, because a process
// cannot create a second one, even after destroying the first. The pointer is static for that
// reason, and the JVM is left running until the process ends.
JavaVM* startJvm() {
    static JavaVM* vm = nullptr;
    if (vm != nullptr) {
        return vm;
    }
    // The options below hold a pointer into this string, so it has to stay alive and unchanged
    // until JNI_CreateJavaVM has returned.
    std::string classPath = std::string("-Djava.class.path=") + TOLVANE_TEST_CLASS_DIR;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xint"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    // An option the JVM does not know makes its creation fail instead of being skipped, so the
    // tests cannot run without the JNI checks unnoticed.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        // Back to null, so that the next caller tries again instead of being given an unusable
        // pointer.
        vm = nullptr;
    }
    return vm;
}

// Registers the exported entry points with the activity class, found by their JNI names.
bool registerExportedNatives(JNIEnv* env) {
    struct Native {
        const char* name;
        const char* signature;
    };
    // The signatures have to match the native methods declared in the Java class. Only
    // closeInterstitialCallBack takes no value.
    const Native natives[] = {
        {"watchedVideo", "(I)V"},
        {"interstitialMsg", "(I)V"},
        {"videoMsg", "(I)V"},
        {"rewardedVideoCallBack", "(I)V"},
        {"closeInterstitialCallBack", "()V"},
    };
    std::vector<JNINativeMethod> methods;
    for (const Native& n : natives) {
        const std::string symbol = std::string("Java_com_quillmoor_FullActivity_") + n.name;
        // Searches the symbols visible in the whole process, so the entry points must be exported
        // by the test program or a library loaded globally. The JVM looks up natives by itself
        // only in libraries loaded through Java, hence the explicit registration.
        void* fn = dlsym(RTLD_DEFAULT, symbol.c_str());
        if (fn == nullptr) {
            ADD_FAILURE() << "not exported: " << symbol;
            return false;
        }
        // The casts are needed because JNINativeMethod has plain char pointers; the names point to
        // string literals, which outlive the vector.
        methods.push_back({const_cast<char*>(n.name), const_cast<char*>(n.signature), fn});
    }
    jclass cls = env->FindClass(kActivity);
    if (cls == nullptr) {
        return false;
    }
    const bool ok =
        env->RegisterNatives(cls, methods.data(), static_cast<jint>(methods.size())) == 0;
    env->DeleteLocalRef(cls);
    return ok;
}

// Keeps the callbacks in the order they arrive, each as its name and value. The base class
// destructor also matters to the tests: destroying a delegate must detach it from the bridge.
class RecordingDelegate : public WrapperXDelegate {
public:
    std::vector<std::string> calls;
    void watchedVideo(int v) override { calls.push_back("watchedVideo " + std::to_string(v)); }
    void interstitialMsg(int v) override {
        calls.push_back("interstitialMsg " + std::to_string(v));
    }
    void rewardedVideoMsg(int v) override {
        calls.push_back("rewardedVideoMsg " + std::to_string(v));
    }
    void rewardedVideoCallBack(int v) override {
        calls.push_back("rewardedVideoCallBack " + std::to_string(v));
    }
    void closeInterstitialCallBack() override { calls.push_back("closeInterstitialCallBack"); }
};

// Connects the engine's Jni layer to a real JVM for one test. The JVM is shared by all tests,
// while the backend and the bridge are new for each.
class JvmBridge : public ::testing::Test {
protected:
    void SetUp() override {
        vm_ = startJvm();
        ASSERT_NE(vm_, nullptr) << "JNI_CreateJavaVM failed";
        backend_ = std::make_unique<engine::JniJavaVm>(vm_);
        env_ = backend_->getEnv();
        ASSERT_NE(env_, nullptr);
        ASSERT_TRUE(registerExportedNatives(env_));
        // Comes after the natives are registered; from here on bridge calls go to the JVM. The
        // takeCalls that follows throws away whatever an earlier test left in the Java class,
        // whose state lives as long as the JVM.
        engine::Jni::setBackend(backend_.get());
        takeCalls();
    }
    void TearDown() override {
        // Jni holds only a raw pointer, and backend_ is destroyed after TearDown, so the pointer
        // has to be withdrawn first.
        engine::Jni::setBackend(nullptr);
        WrapperX::purgeWrapperX();
    }

    // Fetches the calls the Java class has noted, oldest first, as lines such as "checkRate()V".
    std::vector<std::string> takeCalls() {
        std::vector<std::string> out;
        jclass cls = env_->FindClass(kActivity);
        jmethodID take = env_->GetStaticMethodID(cls, "takeCalls", "()[Ljava/lang/String;");
        auto array = static_cast<jobjectArray>(env_->CallStaticObjectMethod(cls, take));
        if (env_->ExceptionCheck() || array == nullptr) {
            // Almost no JNI function may be called while an exception is pending, so it is cleared
            // before the test goes on.
            env_->ExceptionClear();
            ADD_FAILURE() << "takeCalls threw";
            return out;
        }
        const jsize n = env_->GetArrayLength(array);
        for (jsize i = 0; i < n; ++i) {
            auto s = static_cast<jstring>(env_->GetObjectArrayElement(array, i));
            const char* chars = env_->GetStringUTFChars(s, nullptr);
            // Copies the characters, which are valid only until they are released on the next
            // line.
            out.emplace_back(chars);
            env_->ReleaseStringUTFChars(s, chars);
            // Released in every round, since no Java frame returns here to free local references;
            // they would pile up over the run.
            env_->DeleteLocalRef(s);
        }
        env_->DeleteLocalRef(array);
        env_->DeleteLocalRef(cls);
        return out;
    }

    // Asks the Java class to call its own native method of that name, so the callback takes the
    // full way from Java into C++. The value is passed for every name, also for
    // closeInterstitialCallBack, which has no use for it.
    void fire(const char* name, int value) {
        jclass cls = env_->FindClass(kActivity);
        jmethodID fireId = env_->GetStaticMethodID(cls, "fire", "(Ljava/lang/String;I)V");
        jstring jname = env_->NewStringUTF(name);
        env_->CallStaticVoidMethod(cls, fireId, jname, jint{value});
        ASSERT_FALSE(env_->ExceptionCheck());
        env_->DeleteLocalRef(jname);
        env_->DeleteLocalRef(cls);
    }

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    std::unique_ptr<engine::JniJavaVm> backend_;
};

TEST_F(JvmBridge, EveryCallArrivesWithItsMethodSignatureAndArguments) {
    WrapperX* bridge = WrapperX::sharedWrapperX();
    bridge->showInterstitial();
    bridge->requestInterstitial();
    bridge->requestOffers();
    bridge->showOffers();
    // The last two bytes are the UTF-8 form of an e with an acute accent. They must come back
    // unchanged after passing through a Java string.
    bridge->openUrl("https://example.org/terms?a=1&b=\xC3\xA9");
    bridge->openUrl("");
    bridge->gotoInvite();
    bridge->checkRate();
    bridge->registerForPushNotifications();
    // The keys are given out of order on purpose of the comparison: the expected line has them
    // sorted as a, curlev, maxlev, after the map's class and its size of 3.
    bridge->sendFlurry("LevelSuccess07", {{"maxlev", "7"}, {"curlev", "7"}, {"a", "x y"}});
    bridge->sendFlurry("GamePause", {});
    // Neither of these two may produce a line, so the thirteen operations leave eleven.
    bridge->fyberInit();
    bridge->closeFlurry();

    const std::vector<std::string> expected = {
        "showInterstitial()V",
        "requestInterstitial()V",
        "requestOffers()V",
        "showOffers()V",
        "openUrl(Ljava/lang/String;)V [https://example.org/terms?a=1&b=\xC3\xA9]",
        "openUrl(Ljava/lang/String;)V []",
        "invite()V",
        "checkRate()V",
        "consentGDPR()V",
        "sendFlurryMap(Ljava/lang/String;Ljava/util/HashMap;)V [LevelSuccess07] java.util.HashMap "
        "3 "
        "{a=x y, curlev=7, maxlev=7}",
        "sendFlurryMap(Ljava/lang/String;Ljava/util/HashMap;)V [GamePause] java.util.HashMap 0 {}",
    };
    EXPECT_EQ(takeCalls(), expected);
    EXPECT_FALSE(env_->ExceptionCheck());
}

// A failed class or method lookup raises a Java exception inside the JVM. It has to be cleared
// each time, or the next JNI call would be made with it still pending.
TEST_F(JvmBridge, FailedLookupsAreSilentAndLeaveNoPendingException) {
    EXPECT_FALSE(
        engine::Jni::callStaticVoidMethod("com/quillmoor/NoSuchActivity", "checkRate", "()V"));
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_FALSE(engine::Jni::callStaticVoidMethod(kActivity, "noSuchMethod", "()V"));
    EXPECT_FALSE(env_->ExceptionCheck());
    // checkRate exists, but not taking a string.
    EXPECT_FALSE(engine::Jni::callStaticVoidMethod(kActivity, "checkRate", "(Ljava/lang/String;)V",
                                                   {std::string("x")}));
    EXPECT_FALSE(env_->ExceptionCheck());
    // A signature that disagrees with the arguments is refused before Java sees it.
    EXPECT_FALSE(engine::Jni::callStaticVoidMethod(kActivity, "checkRate", "(I)V"));
    // None of the four refused calls may have left a trace in Java.
    EXPECT_TRUE(takeCalls().empty());
    // The same method and signature work once the integer is supplied, which shows that the
    // refusal above came from the missing argument and not from a missing overload.
    EXPECT_TRUE(engine::Jni::callStaticVoidMethod(kActivity, "checkRate", "(I)V", {int32_t{3}}));
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"checkRate(I)V"});
}

TEST_F(JvmBridge, JavaCallbacksReachTheDelegateWithTheirValues) {
    RecordingDelegate delegate;
    WrapperX::sharedWrapperX()->delegate = &delegate;
    fire("watchedVideo", 5);
    fire("interstitialMsg", 1);
    // A negative value shows that the sign survives the trip from a Java int.
    fire("videoMsg", -2);
    fire("rewardedVideoCallBack", 0);
    fire("closeInterstitialCallBack", 0);
    const std::vector<std::string> expected = {"watchedVideo 5", "interstitialMsg 1",
                                               "rewardedVideoMsg -2", "rewardedVideoCallBack 0",
                                               "closeInterstitialCallBack"};
    EXPECT_EQ(delegate.calls, expected);
}

TEST_F(JvmBridge, JavaCallbacksWithoutADelegateReachNothing) {
    RecordingDelegate delegate;
    WrapperX* bridge = WrapperX::sharedWrapperX();
    bridge->delegate = &delegate;
    // Covers a bridge that exists but has lost its delegate; the purge further down covers the
    // case with no bridge.
    bridge->delegate = nullptr;
    fire("interstitialMsg", 1);
    fire("closeInterstitialCallBack", 0);
    bridge->delegate = &delegate;
    // The delegate is still set when the bridge goes away, and it must hear nothing afterwards.
    // The bridge variable may not be used past this line.
    WrapperX::purgeWrapperX();
    fire("videoMsg", 1); // no bridge at all
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(JvmBridge, ADelegateThatWentAwayIsNeverCalled) {
    {
        RecordingDelegate gone;
        WrapperX::sharedWrapperX()->delegate = &gone;
    }
    // Checked before the callback fires, so a pointer left behind is reported here first.
    EXPECT_EQ(WrapperX::sharedWrapperX()->delegate, nullptr);
    fire("rewardedVideoCallBack", 1); // would be a use after free without the reset
}

} // namespace
