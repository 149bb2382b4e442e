# Not tests: run with `cmake --build build --target bench_ui`.
add_executable(bench_file_list EXCLUDE_FROM_ALL bench_file_list.cpp)
target_link_libraries(bench_file_list PRIVATE pakuro_ui)
add_executable(bench_preview EXCLUDE_FROM_ALL bench_preview.cpp)
target_link_libraries(bench_preview PRIVATE pakuro_ui)
add_executable(bench_raw_preview EXCLUDE_FROM_ALL bench_raw_preview.cpp)
pkg_check_modules(LIBRAW REQUIRED IMPORTED_TARGET libraw_r)
target_link_libraries(bench_raw_preview PRIVATE pakuro_ui pakuro_picture_fixtures PkgConfig::LIBRAW)
add_custom_target(bench_ui
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:bench_file_list>
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:bench_preview>
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:bench_raw_preview>
    DEPENDS bench_file_list bench_preview bench_raw_preview
    USES_TERMINAL)
