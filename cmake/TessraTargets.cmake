# Shared compile settings for every Tessra target.
add_library(tessra_options INTERFACE)
target_compile_options(tessra_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wimplicit-fallthrough)
target_include_directories(tessra_options INTERFACE "${PROJECT_SOURCE_DIR}")
# Line tables only, and those compressed: each of the eighty-odd test programs links its own
# copy of the static libraries, and full debug information in every copy filled gigabytes of a
# build folder. Line tables are what a backtrace or a sanitizer report needs.
target_compile_options(tessra_options INTERFACE -g1)
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-gz TESSRA_HAVE_COMPRESSED_DEBUG)
if(TESSRA_HAVE_COMPRESSED_DEBUG)
  target_compile_options(tessra_options INTERFACE -gz)
  target_link_options(tessra_options INTERFACE -gz)
endif()
if(TESSRA_SANITIZE)
  target_compile_options(tessra_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tessra_options INTERFACE -fsanitize=address,undefined)
endif()
if(TESSRA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TESSRA_FUZZ needs clang: configure with -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage for the fuzzers reaches into the libraries; each fuzzer links libFuzzer itself.
  target_compile_options(tessra_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(tessra_options INTERFACE -fsanitize=address,undefined)
endif()

# The libraries are static, so a program starts without looking up our own symbols at load
# time. The sanitizer build makes them shared: instrumented, a static copy in each test program
# made every one of them near 200 MB and the build folder larger than a CI machine's disk.
if(TESSRA_SANITIZE)
  set(TESSRA_LIBRARY_TYPE SHARED)
else()
  set(TESSRA_LIBRARY_TYPE STATIC)
endif()

# tessra_add_library(NAME FOLDER) builds a library from every source below FOLDER.
function(tessra_add_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp" "${folder}/*.c")
  list(FILTER sources EXCLUDE REGEX "/tools/")
  list(FILTER sources EXCLUDE REGEX "/Qt/")
  if(NOT sources)
    # A module with no code yet still links: an empty archive.
    set(sources "${PROJECT_SOURCE_DIR}/cmake/Empty.cpp")
  endif()
  add_library(${name} ${TESSRA_LIBRARY_TYPE} ${sources})
  target_link_libraries(${name} PUBLIC tessra_options)
endfunction()
