# The progress window's clip, drawn at build time by our own tool and
# placed beside the program.
include(${PROJECT_SOURCE_DIR}/tools/make_clip/make_clip.cmake)

set(PAKURO_CLIP ${PAKURO_PROGRAM_DIR}/working.avi)
add_custom_command(OUTPUT ${PAKURO_CLIP}
    COMMAND make_clip ${PAKURO_CLIP}
    DEPENDS make_clip
    COMMENT "Drawing the progress window's clip"
    VERBATIM)
add_custom_target(pakuro_clip ALL DEPENDS ${PAKURO_CLIP})
