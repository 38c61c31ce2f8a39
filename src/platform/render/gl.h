#pragma once
// OpenGL ES 3.0 entry points. Every GL call of the engine goes through this header so the
// GL flavour is chosen in one place.

#include <GLES3/gl3.h>
