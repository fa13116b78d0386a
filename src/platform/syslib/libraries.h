#pragma once
// The system libraries opened on first use (shared_library.h), each in its
// own library target: sl_syslib_sdl, sl_syslib_mixer, sl_syslib_curl,
// sl_syslib_notify.
#include "platform/syslib/shared_library.h"

namespace sl {

SharedLibrary& sdlLibrary();
SharedLibrary& mixerLibrary();
SharedLibrary& curlLibrary();
SharedLibrary& notifyLibrary();

}  // namespace sl
