# A frame of the navigation crowd through our components against DetourCrowd driven directly,
# on the same mesh with the same agents and targets.
outrider_bench(nav_bench SOURCES nav_bench.cpp DEPS outrider_nav outrider_physics)
