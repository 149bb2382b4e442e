# Not tests: run with `cmake --build build --target bench_ui`.
add_executable(bench_file_list EXCLUDE_FROM_ALL bench_file_list.cpp)
target_link_libraries(bench_file_list PRIVATE pakuro_ui)
add_executable(bench_preview EXCLUDE_FROM_ALL bench_preview.cpp)
target_link_libraries(bench_preview PRIVATE pakuro_ui)
add_custom_target(bench_ui
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:bench_file_list>
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:bench_preview>
    DEPENDS bench_file_list bench_preview
    USES_TERMINAL)
