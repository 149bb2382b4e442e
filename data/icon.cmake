# The program icon (32 × 32, 16 colours) and its 16 × 16 and 24 × 24
# drawings, built into the window library.
qt_add_resources(pakuro_ui pakuro_icon
    PREFIX /pakuro
    FILES pakuro.xpm pakuro-16.xpm pakuro-24.xpm
)
