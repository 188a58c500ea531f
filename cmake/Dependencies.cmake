# Every outside library the project uses, found once and grouped into two interface targets:
# pd_deps_engine (what the engine layer may reach) and pd_deps_platform (window, GL, sound output).

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)  # the publisher server tool's JPEG writer only
find_package(Bullet REQUIRED)            # module mode: the config file Debian ships is broken
find_package(SQLite3 REQUIRED)
find_package(JPEG REQUIRED)             # JPEG decoding with its own header pass and memory cap
# libcurl's header only: the HTTP client loads the library itself on first use
# (src/engine/net/CurlLibrary.h), so its two dozen dependencies stay off the path to the first frame.
find_package(CURL REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(pugixml CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# PNG pictures and screenshots: stb_image and stb_image_write (libstb-dev), header-only, compiled
# into the engine with PNG alone (src/engine/render/StbImage.cpp). SDL2_image's codecs pulled six
# more shared libraries into every start. OGG sounds through stb_vorbis the same way
# (src/engine/audio/StbVorbis.cpp); SDL2_mixer's codecs cost fourteen libraries.
find_path(STB_INCLUDE_DIR stb/stb_image.h REQUIRED)
# Local HTTP servers of the tests and the publisher server tool (never linked into the game).
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

# SDL2_ttf and fontconfig: by default their headers only. The font loads them when it has to
# rasterise a glyph or find the system's font (src/engine/render/TextLibrary.h), which a start
# with a glyph cache never does, so they and the ten libraries beneath them (FreeType, HarfBuzz,
# GLib, ...) stay off the path to the first frame. Builds without dlopen'able system libraries
# (Android bundles its own) link them instead.
if(ANDROID)
  set(pd_link_text_default ON)
else()
  set(pd_link_text_default OFF)
endif()
option(PD_LINK_TEXT_LIBRARIES "Link SDL2_ttf and fontconfig instead of loading them on first need"
  ${pd_link_text_default})

# Every shared library mapped before main costs the loader a mapping and, for each of its symbol
# references, one more object to search: SQLite and pugixml are linked from their static archives
# where the system has them, and spdlog (used by one file) is compiled in from its headers
# (bench/README.md: "Libraries before main").
find_library(PD_SQLITE3_ARCHIVE NAMES libsqlite3.a)
if(PD_SQLITE3_ARCHIVE)
  add_library(pd_sqlite3_static INTERFACE)
  target_include_directories(pd_sqlite3_static SYSTEM INTERFACE ${SQLite3_INCLUDE_DIRS})
  target_link_libraries(pd_sqlite3_static INTERFACE ${PD_SQLITE3_ARCHIVE} m ${CMAKE_DL_LIBS}
    Threads::Threads)
  set(pd_sqlite3 pd_sqlite3_static)
else()
  set(pd_sqlite3 SQLite::SQLite3)
endif()
if(TARGET pugixml::static)
  set(pd_pugixml pugixml::static)
else()
  set(pd_pugixml pugixml::pugixml)
endif()

add_library(pd_deps_engine INTERFACE)
target_include_directories(pd_deps_engine SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS} ${STB_INCLUDE_DIR}
  ${CURL_INCLUDE_DIRS})
target_link_libraries(pd_deps_engine INTERFACE
  ${BULLET_LIBRARIES} ${pd_sqlite3} JPEG::JPEG ${CMAKE_DL_LIBS} nlohmann_json::nlohmann_json ${pd_pugixml}
  glm::glm spdlog::spdlog_header_only Threads::Threads
  SDL2::SDL2
  PkgConfig::GLES)
if(PD_LINK_TEXT_LIBRARIES)
  target_link_libraries(pd_deps_engine INTERFACE SDL2_ttf::SDL2_ttf PkgConfig::FONTCONFIG)
  target_compile_definitions(pd_deps_engine INTERFACE PD_LINK_TEXT_LIBRARIES)
else()
  target_include_directories(pd_deps_engine SYSTEM INTERFACE
    $<TARGET_PROPERTY:SDL2_ttf::SDL2_ttf,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:PkgConfig::FONTCONFIG,INTERFACE_INCLUDE_DIRECTORIES>)
endif()
target_compile_definitions(pd_deps_engine INTERFACE GLM_ENABLE_EXPERIMENTAL GLM_FORCE_SILENT_WARNINGS)

add_library(pd_deps_platform INTERFACE)
target_link_libraries(pd_deps_platform INTERFACE pd_deps_engine)
