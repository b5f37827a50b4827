# What walking, driving and riding add to a frame: the whole runtime stepping a small town,
# with and without the player's controller, a driven car or a ridden horse.
file(GLOB PLAYER_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/player_bench_*.cpp)
outrider_bench(player_bench SOURCES ${PLAYER_BENCH_SOURCES} DEPS outrider_runtime)
