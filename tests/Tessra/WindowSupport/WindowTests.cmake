# Links a page or window test program (from a test folder's CMakeLists.txt:
#   include("${PROJECT_SOURCE_DIR}/tests/Tessra/WindowSupport/WindowTests.cmake")
#   tessra_window_test(${TESSRA_CURRENT_TEST_TARGET})
# ) with the main program's code, QTest and the bundle's built-in icons.
find_package(Qt6 REQUIRED COMPONENTS Test)

function(tessra_window_test target)
  target_link_libraries(${target} PRIVATE TessraShell Qt6::Test)
  add_dependencies(${target} TessraBuiltinIcons)
  target_compile_definitions(${target} PRIVATE TESSRA_BUNDLE_DIR="${TESSRA_BUNDLE_DIR}")
endfunction()
