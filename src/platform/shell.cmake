# The desktop's shell services (folder browser, opening a file with its
# program), kept apart from the file services because they need widgets.
add_library(pakuro_shell STATIC shell.cpp)
target_include_directories(pakuro_shell PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(pakuro_shell PUBLIC Qt6::Widgets PRIVATE pakuro_platform)
