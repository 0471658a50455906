// SDL2, loaded when the program first needs it (a window, the sound device or a WAV decode)
// instead of at program start. Debian's SDL links some fifty shared libraries (X11, Wayland,
// PulseAudio, ALSA, D-Bus, libsndfile and its codecs...) that a headless run, a bot battle
// or a tool never uses but paid for, in loading and relocation, before its first line.
//
// Load() opens the library once for the whole run, from any thread; every call site asks for
// it first and reports its failure as it reports SDL's own.
#pragma once

#include <SDL.h>

#include <string>

namespace engine {

struct SdlLibrary {
    decltype(&SDL_BuildAudioCVT) BuildAudioCVT = nullptr;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&SDL_ConvertAudio) ConvertAudio = nullptr;
    decltype(&SDL_CreateWindow) CreateWindow = nullptr;
    decltype(&SDL_DestroyWindow) DestroyWindow = nullptr;
    decltype(&SDL_DisableScreenSaver) DisableScreenSaver = nullptr;
    decltype(&SDL_EnableScreenSaver) EnableScreenSaver = nullptr;
    decltype(&SDL_FreeWAV) FreeWAV = nullptr;
    decltype(&SDL_GL_CreateContext) GL_CreateContext = nullptr;
    decltype(&SDL_GL_DeleteContext) GL_DeleteContext = nullptr;
    decltype(&SDL_GL_GetDrawableSize) GL_GetDrawableSize = nullptr;
    decltype(&SDL_GL_GetSwapInterval) GL_GetSwapInterval = nullptr;
    decltype(&SDL_GL_LoadLibrary) GL_LoadLibrary = nullptr;
    decltype(&SDL_GL_MakeCurrent) GL_MakeCurrent = nullptr;
    decltype(&SDL_GL_ResetAttributes) GL_ResetAttributes = nullptr;
    decltype(&SDL_GL_SetAttribute) GL_SetAttribute = nullptr;
    decltype(&SDL_GL_SetSwapInterval) GL_SetSwapInterval = nullptr;
    decltype(&SDL_GL_SwapWindow) GL_SwapWindow = nullptr;
    decltype(&SDL_GL_UnloadLibrary) GL_UnloadLibrary = nullptr;
    decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver = nullptr;
    decltype(&SDL_GetDisplayUsableBounds) GetDisplayUsableBounds = nullptr;
    decltype(&SDL_GetError) GetError = nullptr;
    decltype(&SDL_GetWindowSize) GetWindowSize = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&SDL_LockAudioDevice) LockAudioDevice = nullptr;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&SDL_PollEvent) PollEvent = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_RWFromConstMem) RWFromConstMem = nullptr;
    decltype(&SDL_ResetHint) ResetHint = nullptr;
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_SetHintWithPriority) SetHintWithPriority = nullptr;
    decltype(&SDL_SetMainReady) SetMainReady = nullptr;
    decltype(&SDL_UnlockAudioDevice) UnlockAudioDevice = nullptr;
    decltype(&SDL_WasInit) WasInit = nullptr;

    /// The loaded library; nullptr when it could not be loaded, with the reason (the same every
    /// call) in `error`.
    [[nodiscard]] static const SdlLibrary* Load(std::string& error);
};

/// The library, for code that runs only once Load() has succeeded (a window or a device is open).
[[nodiscard]] const SdlLibrary& Sdl();

}  // namespace engine
