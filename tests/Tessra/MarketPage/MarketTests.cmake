# What the market's test programs add to the window harness: the container tests'
# repositories and the model tests' recording services.
function(tessra_market_test target)
  target_sources(${target} PRIVATE
    "${PROJECT_SOURCE_DIR}/tests/TessraCore/Services/ServicesFixture.cpp"
    "${PROJECT_SOURCE_DIR}/tests/TessraCore/Services/RepositoryFixture.cpp"
    "${PROJECT_SOURCE_DIR}/tests/TessraCore/Services/TestRepository.cpp"
    "${PROJECT_SOURCE_DIR}/tests/Tessra/Model/RecordingServices.cpp")
endfunction()

# The sample repository of the build, which one test installs from.
function(tessra_market_sample_test target)
  add_dependencies(${target} TessraSampleRepository)
endfunction()
