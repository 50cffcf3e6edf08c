# bench_captions loads a large two-language SAMI file through the video player's caption control
# beside ffmpeg's conversion of the same file to SRT.
target_link_libraries(bench_captions PRIVATE cinora_captions)
