# Not a test: run with `cmake --build build --target bench_transfer`.
add_custom_target(bench_transfer
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/transfer_vs_cp.sh $<TARGET_FILE:pakuro-transfer> 5
    DEPENDS pakuro-transfer
    USES_TERMINAL)
