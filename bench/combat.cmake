# What combat costs a frame: enemies with their AI and live projectiles in a full runtime, and
# the memory of projectiles spawning and expiring over a long run.
file(GLOB COMBAT_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/combat_bench_*.cpp)
outrider_bench(combat_bench SOURCES ${COMBAT_BENCH_SOURCES} DEPS outrider_game)
