# bench_media plays files through the platform's filter graph (libnemar_media.so) and the
# tempo filter (pacetone.dll), laid into a device root of its own, beside SoundTouch and FFmpeg
# called directly.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BENCH_MEDIA REQUIRED IMPORTED_TARGET
                  soundtouch libavformat libavcodec libswresample libavutil)
target_link_libraries(bench_media PRIVATE common_media nemar_dshow_testing PkgConfig::BENCH_MEDIA)
# The filter's stretcher settings, which the SoundTouch yardstick applies too.
target_include_directories(bench_media PRIVATE ${CMAKE_SOURCE_DIR}/filters/tempo)
add_dependencies(bench_media nemar_media pacetone)
target_compile_definitions(bench_media PRIVATE
    NEMAR_BENCH_MEDIA_LIBRARY="$<TARGET_FILE:nemar_media>"
    NEMAR_BENCH_PACETONE="$<TARGET_FILE:pacetone>")
