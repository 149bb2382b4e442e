# Readers of outside files under libFuzzer, each for a bounded time.
# libFuzzer needs clang, while the project compiles with g++: each group of
# fuzzers is a small project of its own, built with clang from the same
# sources. Without clang and libFuzzer the fuzz tests skip with a message.
find_program(PAKURO_CLANGXX NAMES clang++ clang++-14)
set(PAKURO_CAN_FUZZ FALSE)
if(PAKURO_CLANGXX)
    set(probe_dir ${CMAKE_BINARY_DIR}/fuzz_probe)
    file(WRITE ${probe_dir}/probe.cpp
        "#include <cstddef>\n#include <cstdint>\n"
        "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t *, size_t) { return 0; }\n")
    execute_process(COMMAND ${PAKURO_CLANGXX} -fsanitize=fuzzer,address probe.cpp -o probe
                    WORKING_DIRECTORY ${probe_dir} RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
    if(probe_result EQUAL 0)
        set(PAKURO_CAN_FUZZ TRUE)
    endif()
endif()
include(ExternalProject)

# Builds the fuzzers of the project in source_dir into the build tree.
function(pakuro_fuzz_project project source_dir)
    if(NOT PAKURO_CAN_FUZZ)
        return()
    endif()
    ExternalProject_Add(${project}
        SOURCE_DIR ${source_dir}
        BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/${project}
        CMAKE_ARGS -DCMAKE_CXX_COMPILER=${PAKURO_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
                   -DQt6_DIR=${Qt6_DIR} -DPAKURO_SOURCE_DIR=${PROJECT_SOURCE_DIR}
        INSTALL_COMMAND ""
        BUILD_ALWAYS TRUE
    )
endfunction()

# The test <test>: the fuzzer <fuzzer> of that project run for <seconds>
# on inputs up to <max_len> bytes, starting from the files in <seeds>. New
# inputs go into a folder in the build tree; the seeds stay as they are.
# Further arguments are options of libFuzzer's own.
function(pakuro_fuzz_test test project fuzzer seconds max_len seeds)
    if(NOT PAKURO_CAN_FUZZ)
        add_test(NAME ${test}
                 COMMAND ${CMAKE_COMMAND} -E echo
                         "${test} skipped: clang++ with libFuzzer not found (Debian packages clang, libclang-rt-14-dev)")
        set_tests_properties(${test} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped")
        return()
    endif()
    set(build ${CMAKE_CURRENT_BINARY_DIR}/${project})
    file(MAKE_DIRECTORY ${build}/corpus_${fuzzer})
    add_test(NAME ${test}
             COMMAND ${build}/${fuzzer} -max_total_time=${seconds} -timeout=10 -max_len=${max_len}
                     -rss_limit_mb=2048 ${ARGN} -artifact_prefix=${build}/${fuzzer}- ${build}/corpus_${fuzzer}
                     ${seeds})
endfunction()
