# The progress window, its clip player and the transfer run.
target_sources(pakuro_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/bitmap_frames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/avi_clip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/animation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input_guard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transfer_worker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transfer_summary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog.cpp
)
