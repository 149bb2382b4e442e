# The clip reader and the help reader under libFuzzer, 25 s each.
pakuro_fuzz_project(reader_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz)
pakuro_fuzz_test(avi_clip_fuzz reader_fuzz avi_clip_fuzzer 25 8192 ${CMAKE_CURRENT_LIST_DIR}/fuzz/seeds/avi_clip)
pakuro_fuzz_test(help_book_fuzz reader_fuzz help_book_fuzzer 25 8192 ${CMAKE_CURRENT_LIST_DIR}/fuzz/seeds/help_book)
