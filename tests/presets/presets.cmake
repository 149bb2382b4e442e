pakuro_gtest(preset_format_tests tst_preset_format.cpp)
target_link_libraries(preset_format_tests PRIVATE pakuro_presets)

pakuro_gtest(preset_flow_tests tst_preset_flows.cpp fake_preset_window.cpp)
target_link_libraries(preset_flow_tests PRIVATE pakuro_presets)

# Saves onto a real full or read-only disk. Needs root to mount a tmpfs;
# skips itself otherwise.
pakuro_gtest(preset_disk_tests tst_preset_disk.cpp fake_preset_window.cpp)
target_link_libraries(preset_disk_tests PRIVATE pakuro_presets)

# pakuro-transfer run from a preset, as a user runs it.
pakuro_gtest(transfer_preset_tests tst_transfer_presets.cpp)
target_link_libraries(transfer_preset_tests PRIVATE pakuro_presets)
target_compile_definitions(transfer_preset_tests PRIVATE PAKURO_TRANSFER="$<TARGET_FILE:pakuro-transfer>")
add_dependencies(transfer_preset_tests pakuro-transfer)

# The preset readers under libFuzzer for a bounded time (30 s). libFuzzer
# needs clang, while the project compiles with g++: the fuzzer is a small
# project of its own, built with clang from the same sources.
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

if(pakuro_fuzz_probe_result EQUAL 0)
    include(ExternalProject)
    set(fuzz_build ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
    ExternalProject_Add(preset_reader_fuzzer
        SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fuzz
        BINARY_DIR ${fuzz_build}
        CMAKE_ARGS -DCMAKE_CXX_COMPILER=${PAKURO_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
                   -DQt6_DIR=${Qt6_DIR} -DPAKURO_SOURCE_DIR=${PROJECT_SOURCE_DIR}
        INSTALL_COMMAND ""
        BUILD_ALWAYS TRUE
    )
    # New inputs go into the first folder, in the build tree; the seeds stay as they are.
    file(MAKE_DIRECTORY ${fuzz_build}/corpus)
    add_test(NAME preset_reader_fuzz
             COMMAND ${fuzz_build}/preset_reader_fuzzer -max_total_time=30 -timeout=10 -max_len=4096
                     -rss_limit_mb=2048 -artifact_prefix=${fuzz_build}/ ${fuzz_build}/corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds)
else()
    add_test(NAME preset_reader_fuzz
             COMMAND ${CMAKE_COMMAND} -E echo
                     "preset_reader_fuzz skipped: clang++ with libFuzzer not found (Debian packages clang, libclang-rt-14-dev)")
    set_tests_properties(preset_reader_fuzz PROPERTIES SKIP_REGULAR_EXPRESSION "skipped")
endif()
