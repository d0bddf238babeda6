#pragma once
// The one include for OpenGL ES 3.0, which is also what WebGL2 offers: nothing beyond it is used.

#include <GLES3/gl3.h>
