#pragma once
// GL objects belong to the context that made them. Each context takes a
// fresh generation number while it lives; GPU objects remember the
// generation they were made in and only delete their GL names while that
// context is still alive, so a texture or mesh that outlives its context
// (a component destroyed after the renderer) is released safely.
namespace sl::gl_lifetime {

// The live context's generation, 0 when there is none.
unsigned current();
// Called by contexts when they are made and destroyed.
unsigned begin();
void end(unsigned generation);

}  // namespace sl::gl_lifetime
