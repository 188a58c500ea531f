// The OGG Vorbis decoder (stb_vorbis): compiled once here, reading from memory only, so the
// sound files' bytes reach it after AudioClip's own size checks.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wconversion"
#endif

#include <stb/stb_vorbis.h>
#include "engine/audio/StbVorbisConfig.h"

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
