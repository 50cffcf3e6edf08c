# bench_wma_kit encodes through the recorder's WMA encoder kit beside the ffmpeg tool, over a
# WAV file the tool makes at start.
target_link_libraries(bench_wma_kit PRIVATE wma_encoder_kit nemar_dshow_testing)
