# A frame of the navigation crowd through our components against DetourCrowd driven directly,
# on the same mesh with the same agents and targets.
outrider_bench(nav_bench SOURCES nav_bench.cpp DEPS outrider_nav outrider_physics)

# The frame in which the gameplay scene takes over, with its navigation mesh built or loaded from
# the baked file, on the game's content and on its static geometry copied 64 times.
outrider_bench(nav_takeover_bench SOURCES nav_bench_takeover.cpp
    DEPS outrider_game outrider_runtime outrider_content outrider_nav)
target_compile_definitions(nav_takeover_bench PRIVATE
    OUTRIDER_BENCH_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
