/*
 * Opens the fake library, looks up its control functions by name and wraps them in typed C++
 * calls. Scripting goes straight through to state inside the library, which the code under test
 * meets when it calls the engine functions. Reading back goes the other way: Calls walks the log
 * by index and copies each entry into an EngineCall. The function pointers are valid only while
 * the library stays loaded, so after Release the other members may be used only if someone else
 * still holds it.
 */
#pragma once
// Test-side access to the fake engine: holds its own reference to the loaded fake library
// (the same instance that LoadRecognizer binds), scripts it and reads its call log back.
#include <dlfcn.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeEngineControl.h"

namespace velmora::modules::testing {

// Owns copies of the strings and points, so it stays valid after later engine calls, a reset or
// the unloading of the library.
struct EngineCall {
    std::string name;
    std::vector<std::int64_t> arguments;
    std::string text;
    std::vector<std::pair<std::int32_t, std::int32_t>> points;
};

class FakeEngineProbe {
public:
    explicit FakeEngineProbe(const std::string& path) : library_(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        if (library_ == nullptr) throw std::runtime_error("fake engine not loadable: " + path);
        Resolve(reset_, "FakeEngine_Reset");
        Resolve(scriptInitialize_, "FakeEngine_ScriptInitialize");
        Resolve(scriptResultText_, "FakeEngine_ScriptResultText");
        Resolve(scriptNullResult_, "FakeEngine_ScriptNullResult");
        Resolve(scriptLoadFailure_, "FakeEngine_ScriptLoadFailure");
        Resolve(callCount_, "FakeEngine_CallCount");
        Resolve(callName_, "FakeEngine_CallName");
        Resolve(argumentCount_, "FakeEngine_ArgumentCount");
        Resolve(argument_, "FakeEngine_Argument");
        Resolve(callText_, "FakeEngine_CallText");
        Resolve(pointCount_, "FakeEngine_PointCount");
        Resolve(points_, "FakeEngine_Points");
        // The library may already be loaded and carry calls and a script from earlier use; each
        // new probe starts from the defaults.
        reset_();
    }
    ~FakeEngineProbe() { Release(); }
    FakeEngineProbe(const FakeEngineProbe&) = delete;
    FakeEngineProbe& operator=(const FakeEngineProbe&) = delete;

    // Drops the probe's own reference, so only the binding can keep the library loaded.
    void Release() {
        // Clearing the handle makes a second Release, or the destructor after it, do nothing;
        // closing twice would drop a reference that belongs to someone else.
        if (library_ != nullptr) ::dlclose(library_);
        library_ = nullptr;
    }

    void ScriptInitialize(int result) const { scriptInitialize_(result); }
    void ScriptResultText(const char* sjisText) const { scriptResultText_(sjisText); }
    void ScriptNullResult(bool on) const { scriptNullResult_(on ? 1 : 0); }
    void ScriptLoadFailure(const char* text) const { scriptLoadFailure_(text); }
    // Forgets the recorded calls and restores the default script.
    void Reset() const { reset_(); }

    std::vector<EngineCall> Calls() const {
        std::vector<EngineCall> calls;
        for (int call = 0; call < callCount_(); ++call) {
            EngineCall recorded{callName_(call), {}, callText_(call), {}};
            for (int k = 0; k < argumentCount_(call); ++k) recorded.arguments.push_back(argument_(call, k));
            const std::int32_t* xy = points_(call);
            // Point k lies at 2k and 2k + 1 of the flat array. Without points the loop does not
            // run, so xy may be null.
            for (int k = 0; k < pointCount_(call); ++k) recorded.points.emplace_back(xy[2 * k], xy[2 * k + 1]);
            calls.push_back(std::move(recorded));
        }
        return calls;
    }

    std::vector<std::string> CallNames() const {
        std::vector<std::string> names;
        for (const EngineCall& call : Calls()) names.push_back(call.name);
        return names;
    }

    // True while any reference keeps the library at `path` loaded in this process.
    static bool IsLoaded(const std::string& path) {
        // RTLD_NOLOAD loads nothing and yields a handle only for a library already present. That
        // handle counts as one more reference, so it is closed again; otherwise asking would
        // itself keep the library loaded.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle == nullptr) return false;
        ::dlclose(handle);
        return true;
    }

private:
    template <typename Fn>
    void Resolve(Fn& fn, const char* name) {
        // The control header declares only pointer types, so the compiler cannot check them
        // against the library; name and type must match the definition there by hand.
        fn = reinterpret_cast<Fn>(::dlsym(library_, name));
        if (fn == nullptr) throw std::runtime_error(std::string("fake engine lacks ") + name);
    }

    void* library_;
    FakeEngine_ResetFn reset_ = nullptr;
    FakeEngine_ScriptInitializeFn scriptInitialize_ = nullptr;
    FakeEngine_ScriptResultTextFn scriptResultText_ = nullptr;
    FakeEngine_ScriptNullResultFn scriptNullResult_ = nullptr;
    FakeEngine_ScriptLoadFailureFn scriptLoadFailure_ = nullptr;
    FakeEngine_CallCountFn callCount_ = nullptr;
    FakeEngine_CallNameFn callName_ = nullptr;
    FakeEngine_ArgumentCountFn argumentCount_ = nullptr;
    FakeEngine_ArgumentFn argument_ = nullptr;
    FakeEngine_CallTextFn callText_ = nullptr;
    FakeEngine_PointCountFn pointCount_ = nullptr;
    FakeEngine_PointsFn points_ = nullptr;
};

}  // namespace velmora::modules::testing
