# The progress window, its clip player and the transfer run.
add_library(pakuro_dialog_test_host STATIC ${CMAKE_CURRENT_LIST_DIR}/tst_dialog_host.cpp)
target_include_directories(pakuro_dialog_test_host PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(pakuro_dialog_test_host PUBLIC pakuro_ui)

pakuro_qtest(tst_dialog tst_dialog.cpp)
target_link_libraries(tst_dialog PRIVATE pakuro_dialog_test_host)
# The window plays the clip built beside the program.
add_dependencies(tst_dialog pakuro_clip)

pakuro_qtest(tst_animation tst_animation.cpp)
target_link_libraries(tst_animation PRIVATE pakuro_avi_writer)
add_dependencies(tst_animation pakuro_clip)
