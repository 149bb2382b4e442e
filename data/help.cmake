# The help file, copied beside the program whenever it changes.
set(PAKURO_HELP_FILE ${PAKURO_PROGRAM_DIR}/Pakuro.hlp)
add_custom_command(
    OUTPUT ${PAKURO_HELP_FILE}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_LIST_DIR}/Pakuro.hlp ${PAKURO_HELP_FILE}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/Pakuro.hlp
    COMMENT "Copying the help file into the program folder"
    VERBATIM
)
add_custom_target(pakuro_help ALL DEPENDS ${PAKURO_HELP_FILE})
