# The main window and its pieces.
target_sources(pakuro_ui PRIVATE
    form1.cpp
    form1_lists.cpp
    form1_settings.cpp
    form1_hooks.cpp
    form1_keyboard.cpp
    form1_accessibility.cpp
    form1_presets.cpp
    form1_transfer.cpp
    file_list_box.cpp
    picture_box.cpp
    picture_loader.cpp
    state_check_box.cpp
    indicator_fit_style.cpp
    gothic_font.cpp
    program_icon.cpp
)
target_link_libraries(pakuro_ui PUBLIC pakuro_shell)
