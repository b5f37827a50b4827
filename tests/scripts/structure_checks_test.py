#!/usr/bin/env python3
"""The structure checks that scripts/test runs, each on small trees made here: a planted fault
must fail the check and be named (file, line, rule), and a clean tree must pass."""

import os
import shutil
import stat
import subprocess
import sys
import tempfile
import textwrap
import types
import unittest

REPOSITORY = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCRIPTS = os.path.join(REPOSITORY, "scripts")


def load_script(name):
    """A script of scripts/ (no .py suffix) as a module; its command line does not run."""
    path = os.path.join(SCRIPTS, name)
    module = types.ModuleType(name)
    module.__file__ = path
    with open(path, encoding="utf-8") as source:
        exec(compile(source.read(), path, "exec"), module.__dict__)
    return module


layering = load_script("check_layering")


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(textwrap.dedent(text))


# A tree that keeps to every rule: includes down the graph, through others (player reaches
# mission through checkpoints), beside the file, and the window libraries in the client and its
# tests only.
CLEAN_TREE = {
    "src/platform/core/engine.h": '#pragma once\n#include <vector>\n#include "platform/core/log.h"\n',
    "src/platform/core/log.h": "#pragma once\n",
    "src/game_common/rules.h": '#include "platform/core/engine.h"\n',
    "src/mission/level.h": '#include "game_common/rules.h"\n#include "platform/core/log.h"\n',
    "src/mission/level.cpp": '#include "level.h"\n',
    "src/checkpoints/chain.h": '#include "mission/level.h"\n',
    "src/frontend/menu.h": '#include "mission/level.h"\n',
    "src/player/ride.cpp": '#include "checkpoints/chain.h"\n#include "mission/level.h"\n#include "frontend/menu.h"\n',
    "src/combat/shot.cpp": '#include "checkpoints/chain.h"\n#include "game_common/rules.h"\n',
    "src/game/types.cpp": '#include "player/ride.cpp"\n#include "combat/shot.cpp"\n',
    "src/client/window.cpp": "#include <SDL.h>\n#include <GLES3/gl3.h>\n#include <imgui.h>\n"
                             '#include "platform/core/engine.h"\n',
    "src/app/play.cpp": '#include "client/window.cpp"\n#include "game/types.cpp"\n',
    "tests/client/window_test.cpp": "#include <imgui.h>\n#include <SDL.h>\n",
    "src/mission/CMakeLists.txt": "# Built on the shared pieces (not outrider_checkpoints).\n"
                                  "outrider_library(outrider_mission SOURCES level.cpp\n"
                                  "    DEPS outrider_game_common outrider_core)\n",
    "src/app/CMakeLists.txt": "target_link_libraries(outrider_commands PUBLIC outrider_game\n"
                              "    PRIVATE outrider_client)\n",
    "tests/mission/level_test.cpp": '#include "player/ride.cpp"\n',
    "bench/client_bench_frame.cpp": "#include <SDL.h>\n",
}

# (what is planted, the files added to the clean tree, what the fault's line must say)
LAYERING_FAULTS = [
    ("the engine includes game code",
     {"src/platform/core/timer.cpp": '#include "platform/core/log.h"\n#include "mission/level.h"\n'},
     ["src/platform/core/timer.cpp:2:", '"mission/level.h"', "never includes game, client or app code"]),
    ("the engine includes the client",
     {"src/platform/ui/draw.cpp": '#include "client/window.cpp"\n'},
     ["src/platform/ui/draw.cpp:1:", "not client", "never includes game, client or app code"]),
    ("the engine includes the program",
     {"src/platform/ui/draw.cpp": '#include "app/play.cpp"\n'},
     ["src/platform/ui/draw.cpp:1:", "not app"]),
    ("the game flow includes the checkpoint side above it (the old cycle)",
     {"src/mission/flow.cpp": '\n\n#include "checkpoints/chain.h"\n'},
     ["src/mission/flow.cpp:3:", "mission may include game_common, platform, not checkpoints",
      "a folder never includes one above it"]),
    ("a folder includes one beside it",
     {"src/frontend/screen.cpp": '#include "checkpoints/chain.h"\n'},
     ["src/frontend/screen.cpp:1:", "not checkpoints"]),
    ("a subsystem includes the composition root",
     {"src/combat/spawn.cpp": '#include "game/types.cpp"\n'},
     ["src/combat/spawn.cpp:1:", "not game"]),
    ("a relative include climbs into another folder",
     {"src/combat/hit.cpp": '#include "../player/ride.cpp"\n'},
     ["src/combat/hit.cpp:1:", '"../player/ride.cpp"', "not player"]),
    ("the client includes game code",
     {"src/client/hud.cpp": '#include "mission/level.h"\n'},
     ["src/client/hud.cpp:1:", "not mission", "the client is built on the engine layer alone"]),
    ("game code includes Dear ImGui",
     {"src/mission/hud.cpp": "#include <imgui.h>\n"},
     ["src/mission/hud.cpp:1:", "<imgui.h>", "only the client (src/client) includes"]),
    ("the engine includes OpenGL ES",
     {"src/platform/render/mesh.cpp": "#include <vector>\n#include <GLES3/gl3.h>\n"},
     ["src/platform/render/mesh.cpp:2:", "<GLES3/gl3.h>", "only the client"]),
    ("a game test includes SDL2",
     {"tests/mission/keys_test.cpp": "#include <SDL.h>\n"},
     ["tests/mission/keys_test.cpp:1:", "<SDL.h>", "only the client"]),
    ("the game flow links the checkpoint library above it",
     {"src/mission/CMakeLists.txt": "outrider_library(outrider_mission SOURCES level.cpp\n"
                                    "    DEPS outrider_game_common outrider_checkpoints)\n"},
     ["src/mission/CMakeLists.txt:2:", "links outrider_checkpoints", "not checkpoints"]),
    ("an engine library links the program's commands",
     {"src/platform/core/CMakeLists.txt": "outrider_library(outrider_core SOURCES a.cpp\n"
                                          "    DEPS outrider_commands)\n"},
     ["src/platform/core/CMakeLists.txt:2:", "links outrider_commands", "not app",
      "never includes game, client or app code"]),
    ("a new folder with no place in the graph",
     {"src/extras/thing.cpp": '#include "platform/core/log.h"\n'},
     ["src/extras/", "no layer"]),
]


class LayeringTable(unittest.TestCase):
    def test_the_repository_table_has_no_cycle(self):
        layering.check_table(layering.LAYERS)

    def test_a_cycle_or_an_unknown_layer_is_refused(self):
        cases = [
            ({"a": ["b"], "b": ["c"], "c": ["a"]}, "cycle: a -> b -> c -> a"),
            ({"a": ["a"]}, "depends on itself"),
            ({"a": ["b"]}, "'b', which the table does not define"),
        ]
        for table, message in cases:
            with self.subTest(table=table):
                with self.assertRaises(layering.TableError) as caught:
                    layering.check_table(table)
                self.assertIn(message, str(caught.exception))

    def test_the_game_folders_reach_what_they_are_built_on(self):
        allowed = layering.reachable(layering.LAYERS)
        self.assertEqual(allowed["player"],
                         {"player", "checkpoints", "frontend", "mission", "game_common", "platform"})
        self.assertEqual(allowed["platform"], {"platform"})
        self.assertNotIn("client", allowed["game"])


class LayeringTree(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="layering-")
        self.addCleanup(shutil.rmtree, self.root)
        write_tree(self.root, CLEAN_TREE)

    def test_a_clean_tree_passes(self):
        self.assertEqual(layering.check_tree(self.root, layering.LAYERS), [])

    def test_each_planted_fault_is_named_with_its_file_line_and_rule(self):
        for what, files, expected in LAYERING_FAULTS:
            with self.subTest(what):
                root = tempfile.mkdtemp(prefix="layering-fault-")
                self.addCleanup(shutil.rmtree, root)
                write_tree(root, CLEAN_TREE)
                write_tree(root, files)
                faults = layering.check_tree(root, layering.LAYERS)
                self.assertEqual(len(faults), 1, faults)
                for part in expected:
                    self.assertIn(part, faults[0])

    def test_the_script_fails_on_a_fault_and_passes_without(self):
        script = os.path.join(SCRIPTS, "check_layering")
        clean = subprocess.run([sys.executable, script, "--root", self.root],
                               capture_output=True, text=True)
        self.assertEqual(clean.returncode, 0, clean.stdout + clean.stderr)
        write_tree(self.root, {"src/platform/core/timer.cpp": '#include "mission/level.h"\n'})
        broken = subprocess.run([sys.executable, script, "--root", self.root],
                                capture_output=True, text=True)
        self.assertEqual(broken.returncode, 1)
        self.assertIn("src/platform/core/timer.cpp:1:", broken.stdout)


class Format(unittest.TestCase):
    FORMATTED = "int main() {\n    return 0;\n}\n"
    UNFORMATTED = "int  main( ){return 0;}\n"

    def run_check(self, files):
        root = tempfile.mkdtemp(prefix="format-")
        self.addCleanup(shutil.rmtree, root)
        shutil.copy(os.path.join(REPOSITORY, ".clang-format"), root)
        write_tree(root, files)
        return subprocess.run(["bash", os.path.join(SCRIPTS, "check_format"), "--root", root],
                              capture_output=True, text=True)

    def test_formatted_sources_pass(self):
        done = self.run_check({"src/a/ok.cpp": self.FORMATTED, "tests/ok_test.cpp": self.FORMATTED})
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_each_unformatted_source_is_named(self):
        done = self.run_check({"src/a/ok.cpp": self.FORMATTED, "src/a/bad.cpp": self.UNFORMATTED,
                               "bench/bad.h": self.UNFORMATTED, "tests/ok_test.cpp": self.FORMATTED})
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        named = sorted(line.split(":")[0] for line in done.stdout.splitlines())
        self.assertEqual(named, ["bench/bad.h", "src/a/bad.cpp"])


# Stand-ins for benchmark binaries: each answers --benchmark_out=FILE the way Google Benchmark
# does, or fails the way a broken benchmark does.
FAKE_BENCHMARKS = {
    "good_bench": """
        for a in "$@"; do case "$a" in --benchmark_out=*) out="${a#--benchmark_out=}" ;; esac; done
        [ "$OUTRIDER_BENCH_SMOKE" = 1 ] || exit 9
        echo '{"benchmarks": [{"name": "BM_Fine", "run_type": "iteration"}]}' > "$out"
        """,
    "abort_bench": """
        echo "terminate called after throwing an instance of 'ContentError'"
        kill -ABRT $$
        """,
    "exit_bench": "exit 3\n",
    "error_bench": """
        for a in "$@"; do case "$a" in --benchmark_out=*) out="${a#--benchmark_out=}" ;; esac; done
        echo '{"benchmarks": [{"name": "BM_Frame", "error_occurred": true,
               "error_message": "no display"}]}' > "$out"
        """,
    "empty_bench": """
        for a in "$@"; do case "$a" in --benchmark_out=*) out="${a#--benchmark_out=}" ;; esac; done
        echo '{"benchmarks": []}' > "$out"
        """,
}


class BenchSmoke(unittest.TestCase):
    def run_smoke(self, names):
        folder = tempfile.mkdtemp(prefix="bench-")
        self.addCleanup(shutil.rmtree, folder)
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "w", encoding="utf-8") as out:
                out.write("#!/usr/bin/env bash\n" + textwrap.dedent(FAKE_BENCHMARKS[name]))
            os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
        return subprocess.run([sys.executable, os.path.join(SCRIPTS, "bench_smoke"), folder],
                              capture_output=True, text=True)

    def test_benchmarks_that_run_pass(self):
        done = self.run_smoke(["good_bench"])
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("1 of 1 benchmark binaries ran", done.stdout)

    def test_each_broken_benchmark_fails_the_run_by_name(self):
        cases = [
            ("abort_bench", "abort_bench: killed by SIGABRT"),
            ("exit_bench", "exit_bench: exit 3"),
            ("error_bench", "error_bench: BM_Frame stopped: no display"),
            ("empty_bench", "empty_bench: ran no benchmark"),
        ]
        for name, message in cases:
            with self.subTest(name):
                done = self.run_smoke(["good_bench", name])
                self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
                self.assertIn(message, done.stdout)
                self.assertIn("1 of 2 benchmark binaries ran", done.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
