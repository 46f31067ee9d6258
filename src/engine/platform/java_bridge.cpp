/*
 * Lets C++ call Java methods by name through JNI on Android; on other platforms the same calls
 * throw. A call looks up the class, turns its arguments into JNI values and a matching signature,
 * finds the method by both, and runs it. Java exceptions are checked for after lookups and calls,
 * and come out as C++ ones. Local references are deleted by hand, because a native thread that
 * stays out of Java would otherwise pile them up.
 */
#include "engine/platform/java_bridge.h"

#include <stdexcept>

#if defined(__ANDROID__)
#include <SDL.h>
#include <jni.h>
#endif

namespace zentrox::JavaBridge {

#if defined(__ANDROID__)

namespace {

// A JNI environment belongs to one thread, so it is asked for at each call and must not be kept
// for use on another.
JNIEnv& Environment() { return *static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); }

/// Turns a pending Java exception into a C++ one.
void Check(JNIEnv& env, std::string_view what) {
    // Most JNI functions may not be called while an exception is pending, so it is cleared before
    // the throw. The Java exception's own message is dropped, and `what` alone tells which step
    // failed.
    if (env.ExceptionCheck()) {
        env.ExceptionClear();
        throw std::runtime_error("the Java side refused " + std::string(what));
    }
}

// JNI wants slashes in class names: "com.example.Store" is looked up as "com/example/Store".
jclass FindClass(JNIEnv& env, std::string_view dotted) {
    std::string slashed(dotted);
    for (char& character : slashed) {
        character = character == '.' ? '/' : character;
    }
    jclass found = env.FindClass(slashed.c_str());
    Check(env, slashed);
    if (!found) {
        throw std::runtime_error("no Java class " + slashed);
    }
    return found;
}

/// The arguments as JNI values, and their part of the method's signature.
struct Arguments {
    std::vector<jvalue> values;
    std::vector<jobject> locals;
    std::string signature;

    // Values and signature grow together, in argument order: an activity, a string and a number
    // give "Landroid/app/Activity;Ljava/lang/String;I". JNI matches signatures exactly, so the
    // Java method must declare Activity itself, not a parent type such as Context.
    Arguments(JNIEnv& env, const std::vector<Argument>& arguments) : env(env) {
        for (const Argument& argument : arguments) {
            jvalue value{};
            if (std::holds_alternative<Activity>(argument)) {
                // SDL returns a new local reference here, so it is released along with the
                // strings.
                value.l = static_cast<jobject>(SDL_AndroidGetActivity());
                signature += "Landroid/app/Activity;";
                locals.push_back(value.l);
            } else if (const auto* text = std::get_if<std::string>(&argument)) {
                value.l = env.NewStringUTF(text->c_str());
                signature += "Ljava/lang/String;";
                locals.push_back(value.l);
            } else {
                value.i = std::get<int32_t>(argument);
                signature += "I";
            }
            values.push_back(value);
        }
    }
    ~Arguments() {
        for (const jobject local : locals) {
            env.DeleteLocalRef(local);
        }
    }
    // A copy would delete the same local references a second time.
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;

    JNIEnv& env;
};

// The signature includes the return type, so a method of the right name that returns something
// else is not found, and Check throws.
jmethodID StaticMethod(JNIEnv& env, jclass type, std::string_view method, const std::string& signature) {
    jmethodID id = env.GetStaticMethodID(type, std::string(method).c_str(), signature.c_str());
    Check(env, method);
    return id;
}

}  // namespace

bool isAvailable() { return true; }

void CallStatic(std::string_view className, std::string_view method, const std::vector<Argument>& arguments) {
    JNIEnv& env = Environment();
    const jclass type = FindClass(env, className);
    const Arguments values(env, arguments);
    env.CallStaticVoidMethodA(type, StaticMethod(env, type, method, "(" + values.signature + ")V"),
                              values.values.data());
    Check(env, method);
    env.DeleteLocalRef(type);
}

std::string CallStaticString(std::string_view className, std::string_view method,
                             const std::vector<Argument>& arguments) {
    JNIEnv& env = Environment();
    const jclass type = FindClass(env, className);
    const Arguments values(env, arguments);
    auto* result = static_cast<jstring>(env.CallStaticObjectMethodA(
        type, StaticMethod(env, type, method, "(" + values.signature + ")Ljava/lang/String;"), values.values.data()));
    // The result means nothing if Java threw, so this comes before it is used.
    Check(env, method);
    std::string text;
    // A Java null comes back as an empty string, which the caller cannot tell from a real one.
    if (result) {
        const char* characters = env.GetStringUTFChars(result, nullptr);
        // The characters belong to the Java side until they are released, so they are copied
        // first.
        text = characters;
        env.ReleaseStringUTFChars(result, characters);
        env.DeleteLocalRef(result);
    }
    env.DeleteLocalRef(type);
    return text;
}

bool CallStaticBool(std::string_view className, std::string_view method, const std::vector<Argument>& arguments) {
    JNIEnv& env = Environment();
    const jclass type = FindClass(env, className);
    const Arguments values(env, arguments);
    const jboolean result = env.CallStaticBooleanMethodA(
        type, StaticMethod(env, type, method, "(" + values.signature + ")Z"), values.values.data());
    Check(env, method);
    env.DeleteLocalRef(type);
    return result == JNI_TRUE;
}

// The class must have a static GetInstance without parameters that returns that very class. The
// method is then looked up as an instance method returning void.
void CallOnInstance(std::string_view className, std::string_view method, const std::vector<Argument>& arguments) {
    JNIEnv& env = Environment();
    const jclass type = FindClass(env, className);
    // For "com.example.Store" this becomes "()Lcom/example/Store;" once the dots are replaced.
    const std::string self = "()L" + std::string(className) + ";";
    std::string selfSignature = self;
    for (char& character : selfSignature) {
        character = character == '.' ? '/' : character;
    }
    const jobject instance = env.CallStaticObjectMethod(type, StaticMethod(env, type, "GetInstance", selfSignature));
    Check(env, "GetInstance");
    const Arguments values(env, arguments);
    const jmethodID id = env.GetMethodID(type, std::string(method).c_str(), ("(" + values.signature + ")V").c_str());
    Check(env, method);
    env.CallVoidMethodA(instance, id, values.values.data());
    Check(env, method);
    env.DeleteLocalRef(instance);
    env.DeleteLocalRef(type);
}

bool CallActivityBool(std::string_view method) {
    JNIEnv& env = Environment();
    const auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    // Asking the object for its class finds methods that the app's own activity adds to Android's,
    // without needing its name.
    const jclass type = env.GetObjectClass(activity);
    const jmethodID id = env.GetMethodID(type, std::string(method).c_str(), "()Z");
    Check(env, method);
    const jboolean result = env.CallBooleanMethod(activity, id);
    Check(env, method);
    env.DeleteLocalRef(type);
    env.DeleteLocalRef(activity);
    return result == JNI_TRUE;
}

#else

namespace {

// Being noreturn, it lets the functions below that promise a value end without one. Callers can
// ask isAvailable first to avoid the throw.
[[noreturn]] void Absent(std::string_view method) {
    throw std::runtime_error("no Java side on this platform for " + std::string(method));
}

}  // namespace

bool isAvailable() { return false; }

void CallStatic(std::string_view /*className*/, std::string_view method, const std::vector<Argument>& /*arguments*/) {
    Absent(method);
}

std::string CallStaticString(std::string_view /*className*/, std::string_view method,
                             const std::vector<Argument>& /*arguments*/) {
    Absent(method);
}

bool CallStaticBool(std::string_view /*className*/, std::string_view method,
                    const std::vector<Argument>& /*arguments*/) {
    Absent(method);
}

void CallOnInstance(std::string_view /*className*/, std::string_view method,
                    const std::vector<Argument>& /*arguments*/) {
    Absent(method);
}

bool CallActivityBool(std::string_view method) { Absent(method); }

#endif

}  // namespace zentrox::JavaBridge
