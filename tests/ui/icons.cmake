# The program icon and the sizes drawn for the icon theme.
pakuro_qtest(tst_icons tst_icons.cpp)
target_compile_definitions(tst_icons PRIVATE
    PAKURO_MAKE_ICONS="$<TARGET_FILE:make_icons>"
    PAKURO_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
add_dependencies(tst_icons make_icons)
