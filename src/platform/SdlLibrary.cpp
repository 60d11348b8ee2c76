#include "platform/SdlLibrary.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>
#include <type_traits>

namespace engine {

namespace {

enum class State { NotTried, Loaded, Failed };

struct Loader {
    std::mutex mutex;
    State state = State::NotTried;
    SdlLibrary::Names names = SdlLibrary::NAMES;
    std::string failure;  // why loading failed
    std::string message;  // what SDL_GetError says while nothing is loaded
};

Loader& TheLoader() {
    static Loader loader;
    return loader;
}

// What a function returns when the libraries cannot be loaded: what it returns on its own failures.
template <class R>
R Failed() {
    if constexpr (std::is_void_v<R>) return;
    else if constexpr (std::is_pointer_v<R>) return nullptr;
    else if constexpr (std::is_same_v<R, int>) return -1;
    else return R{};
}

// The stand-in of table entry `Entry` until the libraries are loaded: loads them, then calls the
// real function.
template <auto Entry, class Function>
struct Stand;
template <auto Entry, class R, class... A>
struct Stand<Entry, R (*)(A...)> {
    static R Call(A... args) {
        if (!SdlLibrary::Load()) return Failed<R>();
        return (sdlFunctions.*Entry)(args...);
    }
};

// The error texts never load the libraries: until they are loaded they keep the text here, which is
// the reason loading failed after each call that failed for it.
const char* FallbackGetError() {
    Loader& loader = TheLoader();
    std::lock_guard lock(loader.mutex);
    if (loader.state == State::Loaded) return sdlFunctions.SDL_GetError();  // loaded in the meantime
    static thread_local std::string copy;
    copy = loader.message;
    return copy.c_str();
}
int FallbackSetError(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Loader& loader = TheLoader();
    std::lock_guard lock(loader.mutex);
    if (loader.state == State::Loaded) {
        // Loaded in the meantime: the library keeps it.
        return sdlFunctions.SDL_SetError("%s", text);
    }
    loader.message = text;
    return -1;
}

// The two error functions have stand-ins of their own; every other function loads the libraries.
enum class Kind { Loads, GetError, SetError };
constexpr Kind KindOf(std::string_view name) {
    return name == "SDL_GetError" ? Kind::GetError : name == "SDL_SetError" ? Kind::SetError : Kind::Loads;
}

template <auto Entry, class Function, Kind kind>
constexpr Function StandIn() {
    if constexpr (kind == Kind::GetError) return &FallbackGetError;
    else if constexpr (kind == Kind::SetError) return &FallbackSetError;
    else return &Stand<Entry, Function>::Call;
}

constexpr SdlFunctions STAND_INS = {
#define PELMORA_SDL_STAND_IN(library, name) \
    .name = StandIn<&SdlFunctions::name, decltype(SdlFunctions::name), KindOf(#name)>(),
    PELMORA_SDL_FUNCTIONS(PELMORA_SDL_STAND_IN)
#undef PELMORA_SDL_STAND_IN
};

// The reason dlopen or dlsym gave, without the library's name it starts with.
std::string Reason(const char* name) {
    const char* text = dlerror();
    std::string reason = text ? text : "unknown reason";
    const std::string prefix = std::string(name) + ": ";
    if (reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
    return reason;
}

}  // namespace

SdlFunctions sdlFunctions = STAND_INS;

bool SdlLibrary::Load(std::string* error) {
    Loader& loader = TheLoader();
    std::lock_guard lock(loader.mutex);
    if (loader.state == State::NotTried) {
        // All or nothing: a window, a picture or a sound either has every function it needs or fails
        // at its first call with the reason.
        const char* names[] = {loader.names.core, loader.names.fonts, loader.names.pictures};
        void* handles[3] = {};
        std::string why;
        for (int i = 0; i < 3 && why.empty(); ++i) {
            handles[i] = dlopen(names[i], RTLD_NOW | RTLD_LOCAL);
            if (!handles[i]) why = std::string("cannot load ") + names[i] + ": " + Reason(names[i]);
        }
        SdlFunctions found = STAND_INS;
        auto resolve = [&](int library, const char* function, auto& entry) {
            if (!why.empty()) return;
            dlerror();
            void* address = dlsym(handles[library], function);
            if (!address) {
                why = std::string(names[library]) + " has no function " + function;
                return;
            }
            std::memcpy(&entry, &address, sizeof entry);
        };
        constexpr int SDL = 0, TTF = 1, IMG = 2;
#define PELMORA_SDL_RESOLVE(library, name) resolve(library, #name, found.name);
        PELMORA_SDL_FUNCTIONS(PELMORA_SDL_RESOLVE)
#undef PELMORA_SDL_RESOLVE
        if (why.empty()) {
            sdlFunctions = found;
            loader.state = State::Loaded;
        } else {
            for (void* handle : handles)
                if (handle) dlclose(handle);
            loader.failure = why;
            loader.state = State::Failed;
        }
    }
    if (loader.state == State::Loaded) return true;
    // Like a function of the library that fails, the failed call leaves its reason for SDL_GetError.
    loader.message = loader.failure;
    if (error) *error = loader.failure;
    return false;
}

bool SdlLibrary::loaded() {
    Loader& loader = TheLoader();
    std::lock_guard lock(loader.mutex);
    return loader.state == State::Loaded;
}

void SdlLibrary::UseForTest(const Names& names) {
    Loader& loader = TheLoader();
    std::lock_guard lock(loader.mutex);
    loader.names = names;
    loader.state = State::NotTried;
    loader.failure.clear();
    loader.message.clear();
    sdlFunctions = STAND_INS;
}

}  // namespace engine
