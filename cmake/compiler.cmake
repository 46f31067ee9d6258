# Compiler flags, ccache, and the precompiled headers.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
  message(FATAL_ERROR "Zentrox needs clang 19 or later: g++ 12 miscompiles its coroutines. Use `cmake --preset default`.")
endif()

option(ZENTROX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer, and build the fuzzers" OFF)

# Without contraction, float results do not depend on what the optimiser inlines.
set(ZENTROX_FLAGS -std=c++20 -pthread -gline-tables-only -ffp-contract=off -fno-math-errno -D_GLIBCXX_ASSERTIONS)
if(ZENTROX_SANITIZE)
  list(APPEND ZENTROX_FLAGS -O1 -fno-omit-frame-pointer -fsanitize=address,undefined,fuzzer-no-link
       -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
else()
  list(APPEND ZENTROX_FLAGS -O2)
endif()
# The standard library trips over its own deprecations in std::stable_sort.
add_compile_options(${ZENTROX_FLAGS} -Wno-deprecated-declarations -Wall -Wextra -Werror -Wno-missing-field-initializers
                    -Wno-missing-designated-field-initializers)
add_link_options(-pthread -fuse-ld=mold)

# Paths are hashed relative to the checkout, so that every checkout shares one cache.
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
      CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

# CMake's own precompiled headers lie in the build folder, and their path makes ccache miss in every other checkout.
# Ours are built at configure time, in the user's cache, under a name that changes with whatever went into them.
# Further arguments are compiler flags, for the header and for the files that use it.
function(precompile header flags_variable)
  list(APPEND ZENTROX_FLAGS ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
  execute_process(
    COMMAND ${CMAKE_CXX_COMPILER} ${ZENTROX_FLAGS} -E -P -x c++-header ${header}
    OUTPUT_VARIABLE expanded COMMAND_ERROR_IS_FATAL ANY)
  string(MD5 key "${CMAKE_CXX_COMPILER_VERSION} ${ZENTROX_FLAGS} ${expanded}")

  if(DEFINED ENV{XDG_CACHE_HOME})
    set(folder $ENV{XDG_CACHE_HOME}/zentrox/precompiled/${key})
  elseif(DEFINED ENV{HOME})
    set(folder $ENV{HOME}/.cache/zentrox/precompiled/${key})
  else()
    set(folder ${PROJECT_BINARY_DIR}/precompiled/${key})
  endif()

  file(LOCK ${folder} DIRECTORY GUARD FUNCTION)
  if(NOT EXISTS ${folder}/header.pch)
    file(COPY_FILE ${header} ${folder}/header.h)
    execute_process(
      COMMAND ${CMAKE_CXX_COMPILER} ${ZENTROX_FLAGS} -fpch-instantiate-templates -Xclang -fno-pch-timestamp
              -x c++-header ${folder}/header.h -o ${folder}/header.pch
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(${flags_variable} ${ARGN} "SHELL:-Xclang -include-pch -Xclang ${folder}/header.pch" PARENT_SCOPE)
endfunction()

precompile(${CMAKE_CURRENT_LIST_DIR}/precompiled.h PRECOMPILED)
# Unoptimised, because compiling a test takes far longer than running it.
precompile(${CMAKE_CURRENT_LIST_DIR}/precompiled_tests.h PRECOMPILED_FOR_TESTS -O0)
