// Baked navigation meshes: a mesh written to a file and loaded as a surface wakes is the mesh
// the builder makes, query for query and step for step; a file made from other inputs is passed
// over; a broken one is an error line naming it, and the mesh is built instead.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "nav_fixture.h"
#include "platform/nav/nav_crowd_params.h"
#include "platform/nav/nav_mesh_file.h"
#include "platform/nav/nav_query.h"

namespace navtest {
namespace {

namespace fs = std::filesystem;

// A 60 m square (three tiles across at the default cell size) with a wall and crates to walk
// round, and agents that cross it.
void buildYard(NavWorld& w, float crateX = 6.f) {
    w.box("Ground", {0, -0.5f, 0}, {60, 1, 60});
    w.box("Wall", {0, 1.5f, 4}, {30, 3, 1});
    for (int i = 0; i < 4; ++i)
        w.box("Crate", {crateX - 9.f * static_cast<float>(i), 0.5f, -6}, {2, 1, 2});
}

const glm::vec3 kStarts[] = {{-20, 0, -20}, {15, 0, -22}, {-25, 0, 10}};
const glm::vec3 kGoals[] = {{10, 0, 20}, {-18, 0, 18}, {24, 0, -3}};

void addWalkers(NavWorld& w) {
    for (std::size_t i = 0; i < std::size(kStarts); ++i)
        w.agent("Walker", kStarts[i]).setDestination(kGoals[i]);
}

// The file for the yard's mesh, removed with the fixture.
class BakedMesh : public testing::Test {
protected:
    void SetUp() override {
        // One folder per test, named without the "/" of a parameterised test's name.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& ch : name)
            if (ch == '/') ch = '-';
        dir_ = fs::temp_directory_path() /
               ("outrider-nav-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()) +
                "-" + name);
        fs::create_directories(dir_);
        NavWorld built;
        buildYard(built);
        built.surface();
        ASSERT_TRUE(built.nav.hasMesh());
        const engine::NavBuildInputs& inputs = *built.nav.lastBuildInputs();
        bytes_ = engine::encodeNavMeshFile(
            *built.nav.detourMesh(), {inputs.hash, built.nav.polygonCount(), inputs.colliders});
        write(bytes_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path file() const { return dir_ / "Yard.navmesh"; }
    void write(const std::string& bytes) const {
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes;
    }
    // Points `w` at the file for every scene.
    void useFile(NavWorld& w) const {
        w.nav.setBakedMeshes([path = file()](std::string_view) {
            return std::optional<engine::BakedNavMeshFile>({path, "assets/navmesh/Yard.navmesh"});
        });
    }

    fs::path dir_;
    std::string bytes_;
};

// Every path the query finds on one mesh, as polygon references and corner points.
struct Route {
    std::vector<dtPolyRef> polys;
    std::vector<float> corners;
    bool operator==(const Route&) const = default;
};

Route routeOn(const dtNavMesh& mesh, glm::vec3 from, glm::vec3 to) {
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(&mesh, 2048);
    const glm::vec3 box(engine::kNearestAcross, engine::kNearestUp, engine::kNearestAcross);
    glm::vec3 a, b;
    dtPolyRef startRef = 0, endRef = 0;
    engine::nearestOnMesh(*query, from, box, a, &startRef);
    engine::nearestOnMesh(*query, to, box, b, &endRef);
    dtQueryFilter filter;
    Route r;
    r.polys.resize(256);
    int n = 0;
    query->findPath(startRef, endRef, &a.x, &b.x, &filter, r.polys.data(), &n, 256);
    r.polys.resize(static_cast<std::size_t>(n));
    r.corners.resize(256 * 3);
    int corners = 0;
    query->findStraightPath(&a.x, &b.x, r.polys.data(), n, r.corners.data(), nullptr, nullptr,
                            &corners, 256);
    r.corners.resize(static_cast<std::size_t>(corners) * 3);
    dtFreeNavMeshQuery(query);
    return r;
}

TEST_F(BakedMesh, LoadsAsTheMeshTheBuilderMadeAndAgentsWalkTheSame) {
    NavWorld built, loaded;
    buildYard(built);
    buildYard(loaded);
    useFile(loaded);
    built.surface();
    loaded.surface();
    ASSERT_TRUE(loaded.nav.meshFromBakedFile());
    EXPECT_FALSE(built.nav.meshFromBakedFile());
    EXPECT_EQ(loaded.engine.log().lines().back().text, built.engine.log().lines().back().text);
    EXPECT_EQ(loaded.nav.polygonCount(), built.nav.polygonCount());

    // Tile for tile, the same bytes in the same slots (so the same polygon references).
    const dtNavMesh& a = *built.nav.detourMesh();
    const dtNavMesh& b = *loaded.nav.detourMesh();
    ASSERT_EQ(a.getMaxTiles(), b.getMaxTiles());
    int tiles = 0;
    for (int i = 0; i < a.getMaxTiles(); ++i) {
        const dtMeshTile* ta = a.getTile(i);
        const dtMeshTile* tb = b.getTile(i);
        ASSERT_EQ(ta->dataSize, tb->dataSize) << "slot " << i;
        if (!ta->header) continue;
        ++tiles;
        EXPECT_EQ(a.getTileRef(ta), b.getTileRef(tb));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(ta->data),
                              static_cast<std::size_t>(ta->dataSize)),
                  std::string(reinterpret_cast<const char*>(tb->data),
                              static_cast<std::size_t>(tb->dataSize)))
            << "slot " << i;
    }
    EXPECT_GT(tiles, 1);
    for (glm::vec3 from : kStarts)
        for (glm::vec3 to : kGoals) EXPECT_EQ(routeOn(a, from, to), routeOn(b, from, to));

    addWalkers(built);
    addWalkers(loaded);
    for (int frame = 0; frame < 300; ++frame) {
        built.step();
        loaded.step();
    }
    const auto walkers = [](NavWorld& w) {
        std::vector<glm::vec3> at;
        for (const auto* agent : w.engine.findObjectsOfType<engine::NavMeshAgent>())
            at.push_back(agent->transform().position());
        return at;
    };
    EXPECT_EQ(walkers(built), walkers(loaded));
}

TEST_F(BakedMesh, MadeFromOtherCollidersIsPassedOverAndTheMeshBuilt) {
    NavWorld moved, fresh;
    buildYard(moved, 7.f);  // the crates moved a metre since the bake
    buildYard(fresh, 7.f);
    useFile(moved);
    moved.surface();
    fresh.surface();
    EXPECT_TRUE(moved.nav.hasMesh());
    EXPECT_FALSE(moved.nav.meshFromBakedFile());
    EXPECT_FALSE(moved.logged("Yard.navmesh"));
    EXPECT_EQ(moved.nav.polygonCount(), fresh.nav.polygonCount());
    EXPECT_NE(moved.nav.lastBuildInputs()->hash, engine::decodeNavMeshFile(bytes_).info.inputHash);
}

struct BrokenCase {
    const char* name;
    std::function<std::string(std::string)> spoil;
    const char* says;
};

class BrokenBakedMesh : public BakedMesh, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenBakedMesh, IsAnErrorLineNamingTheFileAndTheMeshIsBuilt) {
    const std::string spoilt = GetParam().spoil(bytes_);
    EXPECT_FALSE(engine::decodeNavMeshFile(spoilt).mesh);
    EXPECT_NE(engine::decodeNavMeshFile(spoilt).error.find(GetParam().says), std::string::npos)
        << engine::decodeNavMeshFile(spoilt).error;
    write(spoilt);
    NavWorld w;
    buildYard(w);
    useFile(w);
    w.surface();
    EXPECT_TRUE(w.nav.hasMesh());
    EXPECT_FALSE(w.nav.meshFromBakedFile());
    EXPECT_TRUE(w.logged("assets/navmesh/Yard.navmesh: "));
    EXPECT_TRUE(w.logged("the navigation mesh is built instead"));
    EXPECT_TRUE(w.logged("polygons from 6 colliders"));
}

std::string flipped(std::string bytes, std::size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenBakedMesh,
    testing::Values(
        BrokenCase{"Empty", [](std::string) { return std::string(); }, "not a navigation mesh"},
        BrokenCase{"NotOne", [](std::string) { return std::string("{\"objects\": []}"); },
                   "not a navigation mesh"},
        BrokenCase{"CutInTheHeader", [](std::string b) { return b.substr(0, 22); }, "truncated"},
        BrokenCase{"CutInATile", [](std::string b) { return b.substr(0, b.size() / 2); },
                   "damaged or truncated"},
        BrokenCase{"AByteChanged", [](std::string b) { return flipped(b, b.size() - 100); },
                   "damaged or truncated"},
        BrokenCase{"OtherVersion", [](std::string b) { return flipped(b, 16); }, "format version"},
        BrokenCase{"BytesAdded", [](std::string b) { return b + "more"; }, "damaged or truncated"}),
    [](const testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.name); });

// A file whose checksum is right but whose tiles are not what Detour would read (a tool's bug,
// not a damaged disk) is refused before Detour reads it.
TEST(BakedMeshFile, TilesThatDoNotAddUpAreRefusedWhateverTheChecksum) {
    struct Case {
        const char* name;
        void (*spoil)(dtMeshHeader&);
        const char* says;
    };
    const Case cases[] = {
        {"counts", [](dtMeshHeader& h) { h.vertCount += 1; }, "not what its counts need"},
        {"negative", [](dtMeshHeader& h) { h.polyCount = -1; }, "not what its counts need"},
        {"magic", [](dtMeshHeader& h) { h.magic = 0; }, "is not Detour tile data"},
        {"version", [](dtMeshHeader& h) { h.version += 1; }, "is not Detour tile data"},
    };
    for (const Case& c : cases) {
        NavWorld w;
        buildYard(w);
        w.surface();
        const engine::NavBuildInputs& inputs = *w.nav.lastBuildInputs();
        // Spoilt in place: the mesh is only freed afterwards, which reads no header.
        const dtNavMesh& mesh = *w.nav.detourMesh();
        c.spoil(*mesh.getTile(0)->header);
        const engine::NavMeshFileRead read = engine::decodeNavMeshFile(
            engine::encodeNavMeshFile(mesh, {inputs.hash, w.nav.polygonCount(), inputs.colliders}));
        EXPECT_FALSE(read.mesh) << c.name;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << c.name << ": " << read.error;
    }
}

TEST_F(BakedMesh, MissingFileIsAnErrorLineToo) {
    fs::remove(file());
    NavWorld w;
    buildYard(w);
    useFile(w);
    w.surface();
    EXPECT_TRUE(w.nav.hasMesh());
    EXPECT_TRUE(w.logged("assets/navmesh/Yard.navmesh: cannot read the file"));
}

}  // namespace
}  // namespace navtest
