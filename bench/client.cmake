# The window client's frame in the gameplay scene: needs a display (run it under xvfb-run).
file(GLOB CLIENT_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/client_bench_*.cpp)
outrider_bench(client_bench SOURCES ${CLIENT_BENCH_SOURCES} DEPS outrider_client outrider_game)
target_compile_definitions(client_bench PRIVATE
    OUTRIDER_REPOSITORY_CONTENT="${PROJECT_SOURCE_DIR}/content")
