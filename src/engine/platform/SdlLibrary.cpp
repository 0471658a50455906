// Opening SDL2 by its soname and looking up the functions the engine calls.
#include "engine/platform/SdlLibrary.h"

#include "engine/platform/SharedLibrary.h"

namespace engine {
namespace {

// The soname of the library the headers belong to.
constexpr const char* kSdlName = "libSDL2-2.0.so.0";

// Fixes the library name for every lookup and deduces the pointer type from the field passed in.
// Those fields are declared with decltype of the SDL header's own functions, so their signatures
// follow the header.
template <typename Function>
bool Find(void* library, const char* name, Function& function, std::string& error) {
    return shared_library::Find(library, kSdlName, name, function, error);
}

// Fills `lib` field by field and is handed to LoadOnce as the loading step. After a failure `lib`
// may be partly filled, so it is usable only when this returned true.
bool LoadInto(SdlLibrary& lib, std::string& error) {
    // It stays loaded to the end of the run: its threads (audio, hot-plug) may outlive any one
    // user.
    void* sdl = shared_library::Open(kSdlName, error);
    if (sdl == nullptr) {
        return false;
    }
    // The chain stops at the first function that is not found, so no later lookup touches `error`.
    // One missing function fails the whole load, which is why callers need no null test per
    // function after a success. The name is plain text that the compiler cannot check against the
    // field beside it: a new function needs both a field in SdlLibrary and a matching line here.
    return Find(sdl, "SDL_BuildAudioCVT", lib.BuildAudioCVT, error) &&
           Find(sdl, "SDL_CloseAudioDevice", lib.CloseAudioDevice, error) &&
           Find(sdl, "SDL_ConvertAudio", lib.ConvertAudio, error) &&
           Find(sdl, "SDL_CreateWindow", lib.CreateWindow, error) &&
           Find(sdl, "SDL_DestroyWindow", lib.DestroyWindow, error) &&
           Find(sdl, "SDL_DisableScreenSaver", lib.DisableScreenSaver, error) &&
           Find(sdl, "SDL_EnableScreenSaver", lib.EnableScreenSaver, error) &&
           Find(sdl, "SDL_FreeWAV", lib.FreeWAV, error) &&
           Find(sdl, "SDL_GL_CreateContext", lib.GL_CreateContext, error) &&
           Find(sdl, "SDL_GL_DeleteContext", lib.GL_DeleteContext, error) &&
           Find(sdl, "SDL_GL_GetDrawableSize", lib.GL_GetDrawableSize, error) &&
           Find(sdl, "SDL_GL_GetSwapInterval", lib.GL_GetSwapInterval, error) &&
           Find(sdl, "SDL_GL_LoadLibrary", lib.GL_LoadLibrary, error) &&
           Find(sdl, "SDL_GL_MakeCurrent", lib.GL_MakeCurrent, error) &&
           Find(sdl, "SDL_GL_ResetAttributes", lib.GL_ResetAttributes, error) &&
           Find(sdl, "SDL_GL_SetAttribute", lib.GL_SetAttribute, error) &&
           Find(sdl, "SDL_GL_SetSwapInterval", lib.GL_SetSwapInterval, error) &&
           Find(sdl, "SDL_GL_SwapWindow", lib.GL_SwapWindow, error) &&
           Find(sdl, "SDL_GL_UnloadLibrary", lib.GL_UnloadLibrary, error) &&
           Find(sdl, "SDL_GetCurrentVideoDriver", lib.GetCurrentVideoDriver, error) &&
           Find(sdl, "SDL_GetDisplayUsableBounds", lib.GetDisplayUsableBounds, error) &&
           Find(sdl, "SDL_GetError", lib.GetError, error) &&
           Find(sdl, "SDL_GetWindowSize", lib.GetWindowSize, error) &&
           Find(sdl, "SDL_InitSubSystem", lib.InitSubSystem, error) &&
           Find(sdl, "SDL_LoadWAV_RW", lib.LoadWAV_RW, error) &&
           Find(sdl, "SDL_LockAudioDevice", lib.LockAudioDevice, error) &&
           Find(sdl, "SDL_OpenAudioDevice", lib.OpenAudioDevice, error) &&
           Find(sdl, "SDL_PauseAudioDevice", lib.PauseAudioDevice, error) &&
           Find(sdl, "SDL_PollEvent", lib.PollEvent, error) &&
           Find(sdl, "SDL_QuitSubSystem", lib.QuitSubSystem, error) &&
           Find(sdl, "SDL_RWFromConstMem", lib.RWFromConstMem, error) &&
           Find(sdl, "SDL_ResetHint", lib.ResetHint, error) &&
           Find(sdl, "SDL_SetHint", lib.SetHint, error) &&
           Find(sdl, "SDL_SetHintWithPriority", lib.SetHintWithPriority, error) &&
           Find(sdl, "SDL_SetMainReady", lib.SetMainReady, error) &&
           Find(sdl, "SDL_UnlockAudioDevice", lib.UnlockAudioDevice, error) &&
           Find(sdl, "SDL_WasInit", lib.WasInit, error);
}

}  // namespace

// Goes through LoadOnce, so call sites can ask each time they need the library without opening it
// again.
const SdlLibrary* SdlLibrary::Load(std::string& error) {
    return shared_library::LoadOnce(&LoadInto, error);
}

// Dereferences the result without a test, so calling this before a successful Load() would be
// undefined behaviour when the library is absent. The error text is dropped because after a
// success there is none to report.
const SdlLibrary& Sdl() {
    std::string ignored;
    return *SdlLibrary::Load(ignored);
}

}  // namespace engine
