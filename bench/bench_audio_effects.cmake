# bench_audio_effects plays a file through the audio player's engine with every sound effect
# and five equaliser bands on, beside sox doing five bands and a bass boost on the same file.
target_link_libraries(bench_audio_effects PRIVATE tunora_engine nemar_dshow_testing)
add_dependencies(bench_audio_effects nemar_media pacetone nm_audioeffect)
target_compile_definitions(bench_audio_effects PRIVATE
    NEMAR_BENCH_PACETONE="$<TARGET_FILE:pacetone>"
    NEMAR_BENCH_AUDIOEFFECT="$<TARGET_FILE:nm_audioeffect>")
