// The real-JNI back end against a scripted JNIEnv: which JNI functions it calls, in which order,
// and that every local reference it makes is deleted again.
#include "engine/system/JniJavaVm.h"

#include <cstdarg>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The state behind the scripted JNI functions: what can be looked up, what was called, and which
// references are still open. Tests edit the two sets to make a lookup fail.
struct FakeJava {
    std::set<std::string> classes = {"com/quillmoor/FullActivity", "java/util/HashMap"};
    // Name and signature run together, as GetStaticMethodID below joins them, so a wrong signature
    // fails just like a wrong name.
    std::set<std::string> methods = {"sendFlurryMap(Ljava/lang/String;Ljava/util/HashMap;)V",
                                     "openUrl(Ljava/lang/String;)V", "checkRate()V"};
    std::vector<std::string> events;
    // References handed out and not yet deleted. If the set is empty after a call, nothing has
    // leaked.
    std::set<jobject> live;
    std::map<jobject, std::string> strings;
    bool pendingException = false;
    int staticArgCount = 0; // of the static method looked up last
    // References are made-up addresses that are never dereferenced: 0x1000, 0x1010 and so on. No
    // value is used twice, so a second delete of the same reference is noticed.
    uintptr_t nextRef = 0x1000;

    jobject newRef() {
        auto ref = reinterpret_cast<jobject>(nextRef);
        nextRef += 0x10;
        live.insert(ref);
        return ref;
    }
    std::string text(jobject ref) const {
        auto it = strings.find(ref);
        return it == strings.end() ? std::string("<not a string>") : it->second;
    }
};

// The JNI tables hold plain function pointers, so the lambdas cannot capture anything and reach
// the current test's state through this pointer.
FakeJava* gJava = nullptr;
// Entries that installTables() does not fill stay null, so a back end that calls some other JNI
// function crashes the test instead of passing quietly.
JNINativeInterface_ gEnvTable{};
JNIInvokeInterface_ gVmTable{};
JNIEnv_ gEnv{};
JavaVM_ gVm{};

// Ids start at 1 because a null id means a failed lookup in JNI. The first name gets 0 + 1 = 1,
// and a name seen before keeps its id, across tests too.
jmethodID methodId(const std::string& name) {
    static std::map<std::string, int> ids;
    auto [it, fresh] = ids.emplace(name, static_cast<int>(ids.size()) + 1);
    (void)fresh;
    return reinterpret_cast<jmethodID>(static_cast<uintptr_t>(it->second));
}

void installTables() {
    // Reports the thread as already attached, so the tables need no entry for attaching it.
    gVmTable.GetEnv = [](JavaVM*, void** env, jint) -> jint {
        *env = &gEnv;
        return JNI_OK;
    };
    gEnvTable.FindClass = [](JNIEnv*, const char* name) -> jclass {
        gJava->events.push_back(std::string("FindClass ") + name);
        if (gJava->classes.count(name) == 0) {
            // A failed lookup in JNI returns null and also leaves an exception pending, which the
            // back end has to clear.
            gJava->pendingException = true;
            return nullptr;
        }
        return static_cast<jclass>(gJava->newRef());
    };
    gEnvTable.ExceptionCheck = [](JNIEnv*) -> jboolean { return gJava->pendingException; };
    gEnvTable.ExceptionClear = [](JNIEnv*) { gJava->pendingException = false; };
    gEnvTable.GetStaticMethodID = [](JNIEnv*, jclass, const char* name,
                                     const char* sig) -> jmethodID {
        const std::string m = std::string(name) + sig;
        gJava->events.push_back("GetStaticMethodID " + m);
        if (gJava->methods.count(m) == 0) {
            gJava->pendingException = true;
            return nullptr;
        }
        // The jvalue array carries no length, so the count is taken from the signature. Each
        // object type ends in a semicolon: (Ljava/lang/String;Ljava/util/HashMap;)V gives 2 and
        // ()V gives 0. Primitive types would not be counted.
        gJava->staticArgCount = 0;
        for (const char* c = sig; *c != ')'; ++c) {
            gJava->staticArgCount += *c == ';' ? 1 : 0;
        }
        return methodId(m);
    };
    gEnvTable.GetMethodID = [](JNIEnv*, jclass, const char* name, const char* sig) -> jmethodID {
        const std::string m = std::string(name) + sig;
        gJava->events.push_back("GetMethodID " + m);
        // Finds whatever is asked for, so the HashMap constructor and put need no entry in
        // methods.
        return methodId(m);
    };
    // The variadic NewObject of the C++ JNIEnv forwards to this form, so this is the entry to
    // fill; the same goes for CallObjectMethodV.
    gEnvTable.NewObjectV = [](JNIEnv*, jclass, jmethodID, va_list args) -> jobject {
        gJava->events.push_back("NewObject " + std::to_string(va_arg(args, jint)));
        return gJava->newRef();
    };
    gEnvTable.CallObjectMethodV = [](JNIEnv*, jobject, jmethodID, va_list args) -> jobject {
        jobject k = va_arg(args, jobject);
        jobject v = va_arg(args, jobject);
        gJava->events.push_back("put " + gJava->text(k) + "=" + gJava->text(v));
        // HashMap.put returns the value it replaced, which is null for a new key, so there is no
        // reference to delete.
        return nullptr;
    };
    gEnvTable.NewStringUTF = [](JNIEnv*, const char* s) -> jstring {
        jobject ref = gJava->newRef();
        gJava->strings[ref] = s;
        return static_cast<jstring>(ref);
    };
    gEnvTable.DeleteLocalRef = [](JNIEnv*, jobject ref) {
        // Nothing is erased if the reference was already deleted or never handed out. The added
        // event then upsets the lists that the tests compare.
        if (gJava->live.erase(ref) == 0) {
            gJava->events.push_back("DeleteLocalRef of a dead reference");
        }
    };
    gEnvTable.CallStaticVoidMethodA = [](JNIEnv*, jclass, jmethodID, const jvalue* args) {
        std::string e = "CallStaticVoidMethodA";
        // Only the string arguments of these tests are printed; maps show as <not a string>.
        for (int i = 0; i < gJava->staticArgCount; ++i) {
            if (gJava->strings.count(args[i].l) != 0) {
                e += " " + gJava->text(args[i].l);
            }
        }
        gJava->events.push_back(e);
    };
    gEnv.functions = &gEnvTable;
    gVm.functions = &gVmTable;
}

class JniJavaVmTest : public ::testing::Test {
protected:
    void SetUp() override {
        gJava = &java;
        installTables();
    }
    void TearDown() override { gJava = nullptr; }

    FakeJava java;
    // Constructed before SetUp() fills the tables, so the constructor must not call through the VM
    // yet.
    engine::JniJavaVm backend{&gVm};
};

// The pairs go in as maxlev, curlev, b and must be put as b, curlev, maxlev. The capacity stays 1
// even for three pairs, since a HashMap grows as needed.
TEST_F(JniJavaVmTest, AnalyticsMapIsBuiltWithCapacityOneAndPutInKeyOrder) {
    ASSERT_TRUE(backend.callStaticVoidMethod(
        "com/quillmoor/FullActivity", "sendFlurryMap", "(Ljava/lang/String;Ljava/util/HashMap;)V",
        {std::string("LevelStart"),
         engine::JniStringMap{{"maxlev", "3"}, {"curlev", "4"}, {"b", ""}}}));
    const std::vector<std::string> expected = {
        "FindClass com/quillmoor/FullActivity",
        "GetStaticMethodID sendFlurryMap(Ljava/lang/String;Ljava/util/HashMap;)V",
        "FindClass java/util/HashMap",
        "GetMethodID <init>(I)V",
        "GetMethodID put(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;",
        "NewObject 1",
        "put b=",
        "put curlev=4",
        "put maxlev=3",
        "CallStaticVoidMethodA LevelStart",
    };
    // Compares the whole list, so a superfluous lookup or a doubled delete fails the test as well
    // as a wrong order.
    EXPECT_EQ(java.events, expected);
    EXPECT_TRUE(java.live.empty()) << java.live.size() << " local references left";
}

TEST_F(JniJavaVmTest, EmptyMapStillMakesAMapAndEmptyUrlStillMakesAString) {
    ASSERT_TRUE(backend.callStaticVoidMethod("com/quillmoor/FullActivity", "sendFlurryMap",
                                             "(Ljava/lang/String;Ljava/util/HashMap;)V",
                                             {std::string("GamePause"), engine::JniStringMap{}}));
    // Two class lookups and three method lookups come first, which puts NewObject at index 5.
    EXPECT_EQ(java.events.at(5), "NewObject 1");
    EXPECT_EQ(java.events.back(), "CallStaticVoidMethodA GamePause");
    java.events.clear();
    ASSERT_TRUE(backend.callStaticVoidMethod("com/quillmoor/FullActivity", "openUrl",
                                             "(Ljava/lang/String;)V", {std::string()}));
    // The trailing space shows that an empty string was passed: a space and then the text are
    // added for each string, while a null argument would add nothing.
    EXPECT_EQ(java.events.back(), "CallStaticVoidMethodA ");
    EXPECT_TRUE(java.live.empty());
}

TEST_F(JniJavaVmTest, FailedLookupsCallNothingClearTheExceptionAndLeakNothing) {
    java.classes.erase("com/quillmoor/FullActivity");
    EXPECT_FALSE(
        backend.callStaticVoidMethod("com/quillmoor/FullActivity", "checkRate", "()V", {}));
    // Most JNI functions must not be called while an exception is pending, so one left behind
    // would break later calls on the same thread.
    EXPECT_FALSE(java.pendingException);
    // After the failed class lookup there must be no method lookup, as there is no class to ask.
    EXPECT_EQ(java.events, std::vector<std::string>{"FindClass com/quillmoor/FullActivity"});

    java.classes.insert("com/quillmoor/FullActivity");
    java.methods.erase("sendFlurryMap(Ljava/lang/String;Ljava/util/HashMap;)V");
    java.events.clear();
    EXPECT_FALSE(backend.callStaticVoidMethod(
        "com/quillmoor/FullActivity", "sendFlurryMap", "(Ljava/lang/String;Ljava/util/HashMap;)V",
        {std::string("LevelStart"), engine::JniStringMap{{"a", "1"}}}));
    EXPECT_FALSE(java.pendingException);
    // The map is only built once the method is known to be there.
    EXPECT_EQ(java.events.size(), 2u);
    // The class reference already existed when the method lookup failed, so that path has to
    // delete it too.
    EXPECT_TRUE(java.live.empty());
}

TEST_F(JniJavaVmTest, SignatureThatDisagreesWithTheArgumentsIsRefused) {
    EXPECT_FALSE(backend.callStaticVoidMethod("com/quillmoor/FullActivity", "openUrl",
                                              "(Ljava/lang/String;)V", {}));
    // An empty list means the arguments were checked against the signature before even the class
    // was looked up.
    EXPECT_TRUE(java.events.empty());
}

} // namespace

namespace {

// There is no fixture here and gJava is null, so the calls under test may use GetEnv but none of
// the scripted functions that record events.
TEST(JniOnLoad, AJvmLoadingTheGameInstallsItsVmAsTheBackend) {
    installTables();
    EXPECT_EQ(JNI_OnLoad(&gVm, nullptr), JNI_VERSION_1_6);
    auto* backend = dynamic_cast<engine::JniJavaVm*>(engine::Jni::getBackend());
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->getJavaVM(), &gVm);
    EXPECT_EQ(backend->getEnv(), &gEnv);
    // Takes the back end out again, so that calls in later tests do not end up in the scripted VM.
    engine::Jni::setBackend(nullptr);
}

} // namespace
