# The program icon (32 × 32, 16 colours), built into the window library.
qt_add_resources(pakuro_ui pakuro_icon
    PREFIX /pakuro
    FILES pakuro.xpm
)
