# bench_video_graph plays a 720p H.264 file through the platform's graph into the video layer of
# an in-process devicehost, beside the ffmpeg command that only decodes it.
target_link_libraries(bench_video_graph PRIVATE nemar_dshow_testing nemar_test_host)
