# tessra_runtime_plugin(name SOURCES ... [DEFINITIONS ...] [LIBRARIES ...]): a plug-in
# library built from test sources into build/tests/runtime-plugins, as lib<name>.so,
# before the test program of the folder that calls it. Included by every test folder
# that loads plug-in libraries.
include_guard(GLOBAL)

function(tessra_runtime_plugin name)
  cmake_parse_arguments(PARSE_ARGV 1 plugin "" "" "SOURCES;DEFINITIONS;LIBRARIES")
  set(target runtime_plugin_${name})
  add_library(${target} MODULE ${plugin_SOURCES})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME "${name}"
    LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests/runtime-plugins"
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_compile_definitions(${target} PRIVATE ${plugin_DEFINITIONS})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
  target_link_libraries(${target} PRIVATE ${plugin_LIBRARIES})
  add_dependencies(${TESSRA_CURRENT_TEST_TARGET} ${target})
endfunction()

