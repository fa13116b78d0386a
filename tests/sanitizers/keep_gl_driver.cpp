// Linked into every program of the sanitizer build only (preset asan).
//
// Mesa's software GL driver is loaded when a window or an offscreen context
// opens and unloaded again when its display closes. Blocks the driver has
// allocated and still points to from its own static data then look leaked
// to the leak check at exit, in stacks whose frames name no module any more,
// so no suppression can match them. Opening the driver once more, with
// RTLD_NODELETE, keeps it mapped for the life of the process: its data stays
// where the leak check looks, and what it still points to is not reported.
#include <dlfcn.h>

namespace {
[[maybe_unused]] void* const kGlDriver = dlopen(STUNTLINE_GL_DRIVER, RTLD_LAZY | RTLD_NODELETE);
}  // namespace
