# Fuzz targets (libFuzzer, clang only), built when KV_FUZZ asks for them:
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DKV_FUZZ=ON -DKV_WITH_GUI=OFF
# scripts/fuzz.sh does this and runs them. With KV_FUZZ every target of the
# tree is compiled with coverage for the fuzzer and with AddressSanitizer and
# UndefinedBehaviorSanitizer, so the libraries under test are instrumented.
option(KV_FUZZ "Build the fuzz targets (clang with libFuzzer)" OFF)
if(NOT KV_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "KV_FUZZ needs clang with libFuzzer (Debian: clang libclang-rt-14-dev); "
                      "configure with CC=clang CXX=clang++.")
endif()
if(KV_SANITIZE OR KV_TSAN)
  message(FATAL_ERROR "KV_FUZZ brings its own sanitizers: leave KV_SANITIZE and KV_TSAN off.")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
add_custom_target(fuzz_targets)

# kv_fuzz_target(NAME SOURCES file... LIBS target...): the program fuzz_NAME
# in build-fuzz/bin; its seed inputs are the files in fuzz/corpus/NAME.
function(kv_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${name} ${F_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_targets fuzz_${name})
endfunction()
