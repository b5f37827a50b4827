# Physics against raw Bullet on the same scenes: a busy fixed step with its trigger events,
# a trigger among scenery, and many raycasts.
outrider_bench(physics_bench
    SOURCES physics_bench_triggers.cpp physics_bench_raycast.cpp
    DEPS outrider_physics)
