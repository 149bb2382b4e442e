# power-cut-disk: the disk of the power-cut tests (a FUSE file system that
# keeps only flushed writes). Built only where libfuse3 is installed; the
# tests that need it skip themselves otherwise.
pkg_check_modules(FUSE3 IMPORTED_TARGET fuse3)
if(FUSE3_FOUND)
    add_executable(power-cut-disk ${CMAKE_CURRENT_LIST_DIR}/power_cut_disk.cpp)
    target_link_libraries(power-cut-disk PRIVATE PkgConfig::FUSE3)
    # A test tool: kept out of the program folder.
    set_target_properties(power-cut-disk PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools AUTOMOC OFF)
endif()
