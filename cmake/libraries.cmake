# Third-party libraries, as two interface targets: what the engine needs, and what the baker adds.

find_package(PkgConfig REQUIRED)
find_package(benchmark REQUIRED)
find_package(GTest REQUIRED)

function(library_set name)
  cmake_parse_arguments(arg "" "" "PACKAGES;LIBRARIES" ${ARGN})
  pkg_check_modules(${name} REQUIRED QUIET ${arg_PACKAGES})
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${${name}_INCLUDE_DIRS})
  target_link_libraries(${name} INTERFACE ${${name}_LINK_LIBRARIES} ${arg_LIBRARIES})
endfunction()

library_set(engine_libraries
  PACKAGES bullet egl fmt freetype2 glesv2 harfbuzz libcrypto ogg openal sdl2 SDL2_image theoradec vorbisfile
  LIBRARIES Detour Recast tinygltf)

library_set(baker_libraries PACKAGES fluidsynth theoraenc vorbisenc vorbis ogg yaml-cpp)

# The account service, the room relay, and the game's clients of them.
library_set(services_libraries PACKAGES cpp-httplib sqlite3 libpq libargon2 libssl libcrypto libenet libcurl)
target_compile_options(services_libraries INTERFACE ${services_libraries_CFLAGS_OTHER})
