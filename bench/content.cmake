# Scene reading against simdjson and nlohmann-json, memory per object, and a background load
# under a running frame loop.
outrider_bench(content_bench
    SOURCES content_bench.cpp content_bench_scene.cpp content_bench_nlohmann.cpp
            content_bench_async.cpp
    DEPS outrider_content outrider_game outrider_runtime nlohmann_json::nlohmann_json)
target_compile_definitions(content_bench PRIVATE
    OUTRIDER_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
