target_sources(pakuro_presets PRIVATE
    slot_files.cpp
    preset_encoding.cpp
    preset_fields.cpp
    preset_record.cpp
    preset_reader.cpp
    slot_file_io.cpp
    window_fields.cpp
    startup_load.cpp
    slot_flows.cpp
)
