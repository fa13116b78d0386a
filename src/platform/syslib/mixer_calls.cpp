// SDL_mixer's entry points (see shared_library.h): sound through a device or
// a stepped mix.
#include <SDL_mixer.h>

#include "platform/syslib/libraries.h"

// Defines SDL_mixer's functions here as thin forwarders, so callers link against these instead of
// the library. The first call of one goes through mixerLibrary() to the SharedLibrary registered
// under SL_MIXER_SONAME, which opens the library if it is still closed and looks up the function
// by name. The address stays in a static of that forwarder, so later calls go straight to it. The
// library reference is static as well, so the registry and its lock are consulted only once.
sl::SharedLibrary& sl::mixerLibrary() {
  static SharedLibrary& lib = SharedLibrary::named(SL_MIXER_SONAME);
  return lib;
}

namespace {
sl::SharedLibrary& mixer() { return sl::mixerLibrary(); }
}  // namespace

// The parameter and argument lists are wrapped in parentheses so that their commas do not split
// the macro's arguments. Each signature must match the one in SDL_mixer.h, because a C function
// cannot be declared twice with different parameters.
SL_FORWARD(mixer(), int, Mix_OpenAudioDevice,
           (int frequency, Uint16 format, int channels, int chunksize, const char* device, int allowedChanges),
           (frequency, format, channels, chunksize, device, allowedChanges))
SL_FORWARD(mixer(), void, Mix_CloseAudio, (void), ())
SL_FORWARD(mixer(), int, Mix_AllocateChannels, (int count), (count))
SL_FORWARD(mixer(), int, Mix_MasterVolume, (int volume), (volume))
SL_FORWARD(mixer(), void, Mix_SetPostMix, (void(SDLCALL * mixFunc)(void* udata, Uint8* stream, int len), void* arg),
           (mixFunc, arg))
SL_FORWARD(mixer(), Mix_Chunk*, Mix_QuickLoad_RAW, (Uint8 * mem, Uint32 len), (mem, len))
SL_FORWARD(mixer(), void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
SL_FORWARD(mixer(), Mix_Music*, Mix_LoadMUSType_RW, (SDL_RWops * src, Mix_MusicType type, int freesrc),
           (src, type, freesrc))
SL_FORWARD(mixer(), void, Mix_FreeMusic, (Mix_Music * music), (music))
SL_FORWARD(mixer(), int, Mix_FadeInMusic, (Mix_Music * music, int loops, int ms), (music, loops, ms))
SL_FORWARD(mixer(), int, Mix_HaltMusic, (void), ())
SL_FORWARD(mixer(), int, Mix_PlayingMusic, (void), ())
SL_FORWARD(mixer(), int, Mix_VolumeMusic, (int volume), (volume))
SL_FORWARD(mixer(), int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops))
SL_FORWARD(mixer(), int, Mix_FadeOutChannel, (int which, int ms), (which, ms))
SL_FORWARD(mixer(), int, Mix_HaltChannel, (int channel), (channel))
SL_FORWARD(mixer(), int, Mix_Playing, (int channel), (channel))
SL_FORWARD(mixer(), int, Mix_Volume, (int channel, int volume), (channel, volume))
SL_FORWARD(mixer(), int, Mix_GroupAvailable, (int tag), (tag))
SL_FORWARD(mixer(), int, Mix_GroupOldest, (int tag), (tag))
SL_FORWARD(mixer(), int, Mix_GroupChannels, (int from, int to, int tag), (from, to, tag))
SL_FORWARD(mixer(), int, Mix_FadeOutGroup, (int tag, int ms), (tag, ms))
SL_FORWARD(mixer(), int, Mix_RegisterEffect, (int chan, Mix_EffectFunc_t f, Mix_EffectDone_t d, void* arg),
           (chan, f, d, arg))
