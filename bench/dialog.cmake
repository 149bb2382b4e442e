# Not a test: run with `cmake --build build --target bench_dialog`.
add_executable(bench_window_transfer EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/window_transfer.cpp)
target_include_directories(bench_window_transfer PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(bench_window_transfer PRIVATE pakuro_dialog_test_host pakuro_ui)
add_custom_target(bench_dialog
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:bench_window_transfer>
            $<TARGET_FILE:pakuro-transfer>
    DEPENDS bench_window_transfer pakuro-transfer pakuro_clip
    USES_TERMINAL)
