# bench_medialib_seek drives NM_MediaLib.dll as the study player binds it (GetDllClass), in a
# device root of its own with the media library and the tempo filter, beside the ffmpeg command.
target_link_libraries(bench_medialib_seek PRIVATE nemar_dshow_testing)
add_dependencies(bench_medialib_seek nm_medialib pacetone)
target_compile_definitions(bench_medialib_seek PRIVATE
    NEMAR_BENCH_MEDIALIB="$<TARGET_FILE:nm_medialib>"
    NEMAR_BENCH_PACETONE="$<TARGET_FILE:pacetone>")
