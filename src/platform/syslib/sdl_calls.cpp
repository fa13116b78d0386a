// SDL2's entry points (see shared_library.h): the window, its GL context and
// events, game controllers, and the audio subsystem under SDL_mixer.
#include <SDL.h>

#include "platform/syslib/libraries.h"

// Defines the SDL2 functions the platform calls as forwarders to the library opened at run time.
// Each one resolves its own address on first use, through the single SharedLibrary that
// sdlLibrary() returns, and keeps it for the rest of the process. A first call made while another
// thread is opening a library waits on the opening lock.
sl::SharedLibrary& sl::sdlLibrary() {
  static SharedLibrary& lib = SharedLibrary::named(SL_SDL_SONAME);
  return lib;
}

namespace {
// Used only in the initialiser of each forwarder's static, so it runs once per function and not on
// each call.
sl::SharedLibrary& sdl() { return sl::sdlLibrary(); }
}  // namespace

// For example, the first SDL_PollEvent calls symbol("SDL_PollEvent"), which opens the library if
// necessary, stores the address and then calls it; the next one only reads the stored address. C++
// initialises a local static once even when threads race, so no further lock is needed here. The
// macro names its arguments one by one, so a function taking a variable argument list cannot be
// forwarded this way.
SL_FORWARD(sdl(), int, SDL_InitSubSystem, (Uint32 flags), (flags))
SL_FORWARD(sdl(), void, SDL_QuitSubSystem, (Uint32 flags), (flags))
SL_FORWARD(sdl(), const char*, SDL_GetError, (void), ())
SL_FORWARD(sdl(), SDL_LogPriority, SDL_LogGetPriority, (int category), (category))
SL_FORWARD(sdl(), void, SDL_LogSetPriority, (int category, SDL_LogPriority priority), (category, priority))
SL_FORWARD(sdl(), int, SDL_PollEvent, (SDL_Event * event), (event))
SL_FORWARD(sdl(), const char*, SDL_GetCurrentVideoDriver, (void), ())

SL_FORWARD(sdl(), SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
           (title, x, y, w, h, flags))
SL_FORWARD(sdl(), void, SDL_DestroyWindow, (SDL_Window * window), (window))
SL_FORWARD(sdl(), Uint32, SDL_GetWindowID, (SDL_Window * window), (window))
SL_FORWARD(sdl(), void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
SL_FORWARD(sdl(), int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
SL_FORWARD(sdl(), void, SDL_SetWindowTitle, (SDL_Window * window, const char* title), (window, title))

SL_FORWARD(sdl(), SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
SL_FORWARD(sdl(), void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
SL_FORWARD(sdl(), void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
SL_FORWARD(sdl(), int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))
SL_FORWARD(sdl(), int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
SL_FORWARD(sdl(), int, SDL_GL_SetSwapInterval, (int interval), (interval))
SL_FORWARD(sdl(), void, SDL_GL_SwapWindow, (SDL_Window * window), (window))

SL_FORWARD(sdl(), SDL_bool, SDL_IsGameController, (int joystickIndex), (joystickIndex))
SL_FORWARD(sdl(), SDL_GameController*, SDL_GameControllerOpen, (int joystickIndex), (joystickIndex))
SL_FORWARD(sdl(), void, SDL_GameControllerClose, (SDL_GameController * controller), (controller))
SL_FORWARD(sdl(), SDL_GameControllerButton, SDL_GameControllerGetButtonFromString, (const char* str), (str))
SL_FORWARD(sdl(), const char*, SDL_GameControllerGetStringForButton, (SDL_GameControllerButton button), (button))

SL_FORWARD(sdl(), SDL_RWops*, SDL_RWFromConstMem, (const void* mem, int size), (mem, size))
SL_FORWARD(sdl(), int, SDL_BuildAudioCVT,
           (SDL_AudioCVT * cvt, SDL_AudioFormat srcFormat, Uint8 srcChannels, int srcRate, SDL_AudioFormat dstFormat,
            Uint8 dstChannels, int dstRate),
           (cvt, srcFormat, srcChannels, srcRate, dstFormat, dstChannels, dstRate))
SL_FORWARD(sdl(), int, SDL_ConvertAudio, (SDL_AudioCVT * cvt), (cvt))
