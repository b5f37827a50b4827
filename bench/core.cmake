# The engine's own parts (core_bench.cpp), and a steady headless frame of the gameplay scene
# at 1x and 64x its static scenery (core_bench_gameplay.cpp).
file(GLOB CORE_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/core_bench*.cpp)
outrider_bench(core_bench SOURCES ${CORE_BENCH_SOURCES}
    DEPS outrider_core outrider_game outrider_runtime outrider_content)
target_compile_definitions(core_bench PRIVATE
    OUTRIDER_REPOSITORY_CONTENT="${PROJECT_SOURCE_DIR}/content")
