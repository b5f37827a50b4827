outrider_bench(store_bench SOURCES store_bench.cpp DEPS outrider_store SQLite::SQLite3)
