# bench_media plays files through the platform's filter graph (libnemar_media.so) and the
# tempo filter (pacetone.dll), laid into a device root of its own.
target_link_libraries(bench_media PRIVATE common_media)
add_dependencies(bench_media nemar_media pacetone)
target_compile_definitions(bench_media PRIVATE
    NEMAR_BENCH_MEDIA_LIBRARY="$<TARGET_FILE:nemar_media>"
    NEMAR_BENCH_PACETONE="$<TARGET_FILE:pacetone>")
