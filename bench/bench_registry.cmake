# bench_registry measures the set's registry helpers, which live in common/device.
target_link_libraries(bench_registry PRIVATE common_device)
