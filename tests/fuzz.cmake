# Fuzz tests under libFuzzer, each run for a bounded time (30 s). libFuzzer
# needs clang, while the project compiles with g++: each fuzzer is a small
# project of its own, built with clang from the same sources. Where clang
# with libFuzzer is missing, the tests skip with a message.
include(ExternalProject)
find_program(PAKURO_CLANGXX NAMES clang++ clang++-14)
set(pakuro_fuzz_probe_result 1)
if(PAKURO_CLANGXX)
    set(probe_dir ${CMAKE_CURRENT_BINARY_DIR}/fuzz_probe)
    file(WRITE ${probe_dir}/probe.cpp
        "#include <cstddef>\n#include <cstdint>\n"
        "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t *, size_t) { return 0; }\n")
    execute_process(COMMAND ${PAKURO_CLANGXX} -fsanitize=fuzzer,address probe.cpp -o probe
                    WORKING_DIRECTORY ${probe_dir} RESULT_VARIABLE pakuro_fuzz_probe_result OUTPUT_QUIET ERROR_QUIET)
endif()

# pakuro_fuzz_test(NAME test PROJECT dir FUZZER executable MAX_LEN bytes SEEDS dir...)
# Builds the project in dir and runs executable on a corpus in the build
# tree, started from the seed folders (which may be made by that build).
function(pakuro_fuzz_test)
    cmake_parse_arguments(PARSE_ARGV 0 fuzz "" "NAME;PROJECT;FUZZER;MAX_LEN" "SEEDS")
    if(NOT pakuro_fuzz_probe_result EQUAL 0)
        add_test(NAME ${fuzz_NAME}
                 COMMAND ${CMAKE_COMMAND} -E echo
                         "${fuzz_NAME} skipped: clang++ with libFuzzer not found (Debian packages clang, libclang-rt-14-dev)")
        set_tests_properties(${fuzz_NAME} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped")
        return()
    endif()
    set(build ${CMAKE_CURRENT_BINARY_DIR}/${fuzz_FUZZER})
    ExternalProject_Add(${fuzz_FUZZER}
        SOURCE_DIR ${fuzz_PROJECT}
        BINARY_DIR ${build}
        CMAKE_ARGS -DCMAKE_CXX_COMPILER=${PAKURO_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
                   -DQt6_DIR=${Qt6_DIR} -DPAKURO_SOURCE_DIR=${PROJECT_SOURCE_DIR}
        INSTALL_COMMAND ""
        BUILD_ALWAYS TRUE
    )
    # New inputs go into the first folder, in the build tree; the seeds stay as they are.
    file(MAKE_DIRECTORY ${build}/corpus)
    add_test(NAME ${fuzz_NAME}
             COMMAND ${build}/${fuzz_FUZZER} -max_total_time=30 -timeout=10 -max_len=${fuzz_MAX_LEN}
                     -rss_limit_mb=2048 -artifact_prefix=${build}/ ${build}/corpus ${fuzz_SEEDS})
endfunction()
