# make_clip draws the progress window's clip; the writer is also used by
# the clip player's tests to make small clips of every kind.
add_library(pakuro_avi_writer STATIC
    ${CMAKE_CURRENT_LIST_DIR}/avi_writer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rle8_encoder.cpp
)
target_include_directories(pakuro_avi_writer PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/src/ui)
target_link_libraries(pakuro_avi_writer PUBLIC Qt6::Gui)

add_executable(make_clip ${CMAKE_CURRENT_LIST_DIR}/make_clip.cpp ${CMAKE_CURRENT_LIST_DIR}/clip_art.cpp)
target_link_libraries(make_clip PRIVATE pakuro_avi_writer)
# A build tool: kept out of the program folder.
set_target_properties(make_clip PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
