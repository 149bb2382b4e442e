# The about box and the help viewer.
target_sources(pakuro_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/etched_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frm_about.cpp
    ${CMAKE_CURRENT_LIST_DIR}/readable_colour.cpp
    ${CMAKE_CURRENT_LIST_DIR}/help_book.cpp
    ${CMAKE_CURRENT_LIST_DIR}/help_viewer.cpp
)
