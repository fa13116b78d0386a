#pragma once
// OpenGL entry points, loaded by libepoxy for whichever context is current.
#include <epoxy/gl.h>
