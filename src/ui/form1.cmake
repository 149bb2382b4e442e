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
    picture_family.cpp
    raw_preview.cpp
    device_raw_stream.cpp
    heif_picture.cpp
    hevc_coded_size.cpp
    state_check_box.cpp
    indicator_fit_style.cpp
    gothic_font.cpp
    program_icon.cpp
)
target_link_libraries(pakuro_ui PUBLIC pakuro_shell)
# Previews of camera RAW files (their embedded previews) and of HEIF files.
pkg_check_modules(LIBRAW REQUIRED IMPORTED_TARGET libraw_r)
pkg_check_modules(LIBHEIF REQUIRED IMPORTED_TARGET libheif)
target_link_libraries(pakuro_ui PRIVATE PkgConfig::LIBRAW PkgConfig::LIBHEIF)
