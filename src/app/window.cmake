# pakuro: the program with its window.
add_executable(pakuro window_main.cpp)
target_link_libraries(pakuro PRIVATE pakuro_ui)
