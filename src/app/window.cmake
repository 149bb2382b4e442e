# pakuro: the program with its window.
add_library(pakuro_window_start STATIC source_argument.cpp)
target_include_directories(pakuro_window_start PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(pakuro_window_start PUBLIC pakuro_ui)

add_executable(pakuro window_main.cpp)
target_link_libraries(pakuro PRIVATE pakuro_window_start pakuro_ui)
