/*
 * Numbers start at 1, so 0 stays free for no context, and end() leaves a newer context's number
 * alone.
 */
#include "platform/render/gl_lifetime.h"

namespace sl::gl_lifetime {

namespace {
unsigned g_current = 0;
unsigned g_next = 1;
}  // namespace

unsigned current() { return g_current; }

unsigned begin() {
  g_current = g_next++;
  return g_current;
}

void end(unsigned generation) {
  if (g_current == generation) g_current = 0;
}

}  // namespace sl::gl_lifetime
