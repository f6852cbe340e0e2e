/*
 * Carries static void calls from the engine into a Java VM through JNI. Loading the library
 * installs the back end; each call then gets the current thread's JNIEnv, checks the signature
 * against the arguments, looks up the class and method, converts the arguments to Java values and
 * invokes the method. Java exceptions are cleared so that later JNI calls can go ahead, and the
 * local references made on the way are deleted, so they don't pile up on a native thread that
 * never returns to Java.
 */
#include "engine/system/JniJavaVm.h"

#include "engine/core/Log.h"

#include <memory>

namespace engine {

namespace {

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return true;
    }
    return false;
}

void deleteLocal(JNIEnv* env, jobject ref) {
    if (ref != nullptr) {
        env->DeleteLocalRef(ref);
    }
}

} // namespace

// A JNIEnv belongs to one thread, so it is asked for on each call rather than stored. A thread the
// VM does not know yet is attached first; null means there is no VM or no usable environment.
JNIEnv* JniJavaVm::getEnv() const {
    if (vm_ == nullptr) {
        return nullptr;
    }
    void* env = nullptr;
    const jint got = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_EDETACHED) {
        if (vm_->AttachCurrentThread(&env, nullptr) != JNI_OK) {
            return nullptr;
        }
    } else if (got != JNI_OK) {
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

// The map returned is a local reference that the caller must delete. When null is returned, no
// exception is left pending.
jobject JniJavaVm::newHashMap(JNIEnv* env, const JniStringMap& entries) const {
    jclass mapClass = env->FindClass("java/util/HashMap");
    if (mapClass == nullptr) {
        clearException(env);
        return nullptr;
    }
    jmethodID init = env->GetMethodID(mapClass, "<init>", "(I)V");
    jmethodID put = env->GetMethodID(mapClass, "put",
                                     "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    if (init == nullptr || put == nullptr) {
        clearException(env);
        deleteLocal(env, mapClass);
        return nullptr;
    }
    jobject map = env->NewObject(mapClass, init, jint{1});
    if (map == nullptr) {
        clearException(env);
        deleteLocal(env, mapClass);
        return nullptr;
    }
    // std::map iterates in key order, which is the order the entries are put in.
    for (const auto& [key, value] : entries) {
        jstring jkey = env->NewStringUTF(key.c_str());
        jstring jvalue = env->NewStringUTF(value.c_str());
        if (jkey != nullptr && jvalue != nullptr) {
            // put returns the value it replaced as one more local reference; std::map keys are
            // unique, so normally this is null.
            jobject previous = env->CallObjectMethod(map, put, jkey, jvalue);
            deleteLocal(env, previous);
        }
        clearException(env);
        // Freed for each entry, so a map of 1000 entries doesn't hold 2000 string references at
        // once.
        deleteLocal(env, jkey);
        deleteLocal(env, jvalue);
    }
    deleteLocal(env, mapClass);
    return map;
}

bool JniJavaVm::callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature,
                                     const std::vector<JniArg>& args) {
    JNIEnv* env = getEnv();
    if (env == nullptr) {
        return false;
    }
    // A signature that does not match the arguments would make the JVM read garbage.
    if (signature != Jni::voidSignatureFor(args)) {
        log("jni: %s.%s%s does not match its %zu arguments", className.c_str(), methodName.c_str(),
            signature.c_str(), args.size());
        return false;
    }
    jclass cls = env->FindClass(className.c_str());
    if (cls == nullptr) {
        clearException(env);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName.c_str(), signature.c_str());
    if (method == nullptr) {
        clearException(env);
        deleteLocal(env, cls);
        return false;
    }

    std::vector<jvalue> values(args.size());
    // Collects the references made for the arguments, so they can be released whether or not the
    // call goes ahead.
    std::vector<jobject> locals;
    locals.reserve(args.size());
    bool ready = true;
    for (size_t i = 0; i < args.size() && ready; ++i) {
        const JniArg& arg = args[i];
        if (const auto* text = std::get_if<std::string>(&arg)) {
            jstring s = env->NewStringUTF(text->c_str());
            values[i].l = s;
            locals.push_back(s);
            ready = s != nullptr;
        } else if (const auto* strings = std::get_if<JniStringMap>(&arg)) {
            jobject map = newHashMap(env, *strings);
            values[i].l = map;
            locals.push_back(map);
            ready = map != nullptr;
        } else if (const auto* number = std::get_if<int32_t>(&arg)) {
            values[i].i = *number;
        } else {
            ready = false;
        }
    }
    if (ready) {
        env->CallStaticVoidMethodA(cls, method, values.data());
        // A method that throws still counts as called: the exception is logged and cleared, and
        // the result stays true.
        if (clearException(env)) {
            log("jni: %s.%s threw", className.c_str(), methodName.c_str());
        }
    } else {
        clearException(env);
    }
    for (jobject ref : locals) {
        deleteLocal(env, ref);
    }
    deleteLocal(env, cls);
    return ready;
}

} // namespace engine

// A JVM that loads the game as a native library hands over its VM here.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    // Jni keeps only a raw pointer, so this static keeps the back end alive after the function
    // returns.
    static std::unique_ptr<engine::JniJavaVm> backend;
    backend = std::make_unique<engine::JniJavaVm>(vm);
    engine::Jni::setBackend(backend.get());
    return JNI_VERSION_1_6;
}
