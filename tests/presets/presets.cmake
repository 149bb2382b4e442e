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

# The preset readers under libFuzzer.
pakuro_fuzz_test(NAME preset_reader_fuzz PROJECT ${CMAKE_CURRENT_SOURCE_DIR}/fuzz FUZZER preset_reader_fuzzer
                 MAX_LEN 4096 SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds)
