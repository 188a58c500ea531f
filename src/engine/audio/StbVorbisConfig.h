#pragma once
// The stb_vorbis build switches, the same for its one compiled copy and for its callers.

#define STB_VORBIS_NO_STDIO 1
#define STB_VORBIS_NO_PUSHDATA_API 1
