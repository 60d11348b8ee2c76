#pragma once
// The window, sound, font and picture libraries (SDL2, SDL2_ttf, SDL2_image), loaded with dlopen
// when the engine first calls one of their functions: making a window, a renderer, an off-screen
// picture or a sound device. The program does not link them, so a headless run without captures
// never maps them (nor the many libraries they pull in) and starts in a fraction of the time.
//
// Every function the engine calls sits in one table. Until the libraries are loaded each entry
// is a stand-in that loads them on first call and then calls the real function; when they cannot
// be loaded it fails the way the real function fails (a null pointer, -1, 0), and SDL_GetError
// returns the reason, naming the library or the function. The files that call SDL include
// "platform/SdlCalls.h", which maps each name onto its entry, so their calls read as plain SDL.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

namespace engine {

// Every function the engine calls, with the library it comes from (SDL, TTF or IMG).
// Added here, a function needs its line in platform/SdlCalls.h too.
#define PELMORA_SDL_FUNCTIONS(X)       \
    X(SDL, SDL_CloseAudioDevice)       \
    X(SDL, SDL_ConvertSurfaceFormat)   \
    X(SDL, SDL_CreateRGBSurfaceWithFormat) \
    X(SDL, SDL_CreateRenderer)         \
    X(SDL, SDL_CreateSoftwareRenderer) \
    X(SDL, SDL_CreateTextureFromSurface) \
    X(SDL, SDL_CreateWindow)           \
    X(SDL, SDL_DestroyRenderer)        \
    X(SDL, SDL_DestroyTexture)         \
    X(SDL, SDL_DestroyWindow)          \
    X(SDL, SDL_FreeSurface)            \
    X(SDL, SDL_GetCurrentAudioDriver)  \
    X(SDL, SDL_GetError)               \
    X(SDL, SDL_GetNumAudioDevices)     \
    X(SDL, SDL_GetRendererOutputSize)  \
    X(SDL, SDL_GetWindowSize)          \
    X(SDL, SDL_InitSubSystem)          \
    X(SDL, SDL_LockSurface)            \
    X(SDL, SDL_OpenAudioDevice)        \
    X(SDL, SDL_PauseAudioDevice)       \
    X(SDL, SDL_PollEvent)              \
    X(SDL, SDL_QueryTexture)           \
    X(SDL, SDL_QuitSubSystem)          \
    X(SDL, SDL_RWFromConstMem)         \
    X(SDL, SDL_RWclose)                \
    X(SDL, SDL_RenderClear)            \
    X(SDL, SDL_RenderCopyExF)          \
    X(SDL, SDL_RenderCopyF)            \
    X(SDL, SDL_RenderFillRect)         \
    X(SDL, SDL_RenderFlush)            \
    X(SDL, SDL_RenderGeometry)         \
    X(SDL, SDL_RenderPresent)          \
    X(SDL, SDL_RenderSetViewport)      \
    X(SDL, SDL_SetError)               \
    X(SDL, SDL_SetRenderDrawBlendMode) \
    X(SDL, SDL_SetRenderDrawColor)     \
    X(SDL, SDL_SetTextureAlphaMod)     \
    X(SDL, SDL_SetTextureBlendMode)    \
    X(SDL, SDL_SetTextureColorMod)     \
    X(SDL, SDL_SetTextureScaleMode)    \
    X(SDL, SDL_StartTextInput)         \
    X(SDL, SDL_UnlockSurface)          \
    X(TTF, TTF_CloseFont)              \
    X(TTF, TTF_FontLineSkip)           \
    X(TTF, TTF_Init)                   \
    X(TTF, TTF_OpenFont)               \
    X(TTF, TTF_Quit)                   \
    X(TTF, TTF_RenderUTF8_Blended)     \
    X(TTF, TTF_SetFontStyle)           \
    X(TTF, TTF_SizeUTF8)               \
    X(IMG, IMG_LoadSizedSVG_RW)

/// The table of the functions the engine calls, one pointer each under the function's own name.
struct SdlFunctions {
#define PELMORA_SDL_ENTRY(library, name) decltype(&::name) name;
    PELMORA_SDL_FUNCTIONS(PELMORA_SDL_ENTRY)
#undef PELMORA_SDL_ENTRY
};

/// The engine's table: stand-ins that load the libraries until they are loaded, then the real functions.
extern SdlFunctions sdlFunctions;

/// Loads the three libraries and fills the table. The first call to any function of the table
/// does it; Load does it ahead (or asks why it failed).
class SdlLibrary {
public:
    /// The file names (sonames) loaded: the core (windows, renderers, sound), fonts and pictures.
    struct Names {
        const char* core;      ///< SDL2 itself.
        const char* fonts;     ///< SDL2_ttf.
        const char* pictures;  ///< SDL2_image.
    };
    /// The names every build loads; fixed in the program, never taken from outside.
    static constexpr Names NAMES{"libSDL2-2.0.so.0", "libSDL2_ttf-2.0.so.0", "libSDL2_image-2.0.so.0"};

    /// Loads the libraries and resolves every function of the table, once; true when all of them
    /// are there. On failure `error` (when given) gets the reason, naming the library that cannot
    /// be loaded or the function it lacks; the failure is kept, so later calls (and every function
    /// of the table) fail at once with the same reason.
    static bool Load(std::string* error = nullptr);
    /// True once Load (or the first call to a function of the table) succeeded.
    static bool loaded();
    /// Tests only: forgets the outcome of loading (what was loaded stays mapped) and loads `names`
    /// on next use; NAMES restores the real ones.
    static void UseForTest(const Names& names);
};

}  // namespace engine
