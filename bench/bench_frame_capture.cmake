# bench_frame_capture converts and encodes a 1280x720 frame as the video player's capture does,
# beside cjpeg encoding the same picture from a PPM at the same quality.
target_link_libraries(bench_frame_capture PRIVATE cinora_capture nemar_imaging_testing)
