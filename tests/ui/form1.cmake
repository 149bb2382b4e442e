# The main window: controls, menus and reactions; the file lists and
# folder choosing; previews.
pakuro_qtest(tst_form1 tst_form1.cpp)
target_compile_definitions(tst_form1 PRIVATE PAKURO_BUILD_DIR="${CMAKE_BINARY_DIR}")
pakuro_qtest(tst_form1_reactions tst_form1_reactions.cpp)
pakuro_qtest(tst_form1_lists tst_form1_lists.cpp)
pakuro_qtest(tst_form1_preview tst_form1_preview.cpp)
# Names that are not valid text, through list, preview, open and a move.
pakuro_qtest(tst_raw_names tst_raw_names.cpp)
# For a screen reader, the keyboard and any theme.
pakuro_qtest(tst_form1_access tst_form1_access.cpp)
# The formats of cameras and phones in the preview. Broken pictures must
# not hang it: a hang fails here.
pakuro_qtest(tst_preview_formats tst_preview_formats.cpp)
target_link_libraries(tst_preview_formats PRIVATE pakuro_picture_fixtures)
set_tests_properties(tst_preview_formats PROPERTIES TIMEOUT 300)
# The picture loader with every decoder under libFuzzer (30 s), from seeds
# its build writes.
pakuro_fuzz_project(picture_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_pictures)
pakuro_fuzz_test(picture_loader_fuzz picture_fuzz picture_loader_fuzzer 30 16384
                 ${CMAKE_CURRENT_BINARY_DIR}/picture_fuzz/seeds)
# The window's flows end to end: transfer, presets, about box and help.
pakuro_qtest(tst_form1_flows tst_form1_flows.cpp)
add_dependencies(tst_form1_flows pakuro_clip pakuro_help)
