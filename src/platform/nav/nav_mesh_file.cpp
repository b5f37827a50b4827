/*
 * Turns a built navigation mesh into bytes and back, and computes the hash that tells whether such
 * bytes still fit a scene's geometry and settings. Encoding builds the body first, hashes it, then
 * puts the header in front. Decoding reads the same fields in the same order, so a change to one
 * side needs the same change on the other and a new format version. Decoding checks from the
 * outside in: magic, version, checksum, grid, then each tile before Detour gets it. A refusal
 * carries a reason and a null mesh, and tiles added so far are freed.
 */
#include "platform/nav/nav_mesh_file.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace engine {

namespace {

// Numbers are copied to and from the file as raw memory with no byte swapping, so a big-endian
// build would read them wrongly.
static_assert(std::endian::native == std::endian::little,
              "navigation mesh files are little-endian, as every target is");

constexpr char kMagic[16] = {'O', 'U', 'T', 'R', 'I', 'D', 'E', 'R',
                             '-', 'N', 'A', 'V', 'M', 'E', 'S', 'H'};
// Raised whenever the layout or the builder changes what it makes from the same inputs, so
// that every baked file reads as out of date and is baked again.
constexpr std::uint32_t kFormatVersion = 1;
// 16 + 4 + 8 = 28: the checksum covers byte 28 onward, so neither the magic, the version nor the
// checksum itself is part of it.
constexpr std::size_t kChecksumEnd = sizeof kMagic + 4 + 8;  // where the checksummed part starts

// A word-at-a-time FNV-style hash: quick over a large mesh, and any changed, lost or added
// byte changes it.
class Hash {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; size >= 8; p += 8, size -= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            mix(word);
        }
        // At most 7 bytes are left, so the length ends up above them and nothing is shifted out:
        // "ab" gives 0x026162 and "ab\0" gives 0x03616200. A size that divides by 8 still mixes in
        // a tail of 0.
        std::uint64_t tail = size;  // the tail's length too, so "ab" and "ab\0" differ
        for (std::size_t i = 0; i < size; ++i) tail = tail << 8 | p[i];
        mix(tail);
    }
    template <class T>
    void value(const T& v) {
        // Hashes the object's raw memory, so T must have no padding, whose bytes could differ
        // between equal values. NavBuildSettings is six floats and has none.
        bytes(&v, sizeof v);
    }
    std::uint64_t done() const {
        std::uint64_t h = h_;
        // Multiplying carries changes only toward the higher bits; the shifts fold the high half
        // back into the low one. The state h_ stays as it was.
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return h;
    }

private:
    // XOR and multiplication by an odd number can both be undone modulo 2^64, so two states that
    // differ still differ after mixing in the same word.
    void mix(std::uint64_t word) { h_ = (h_ ^ word) * 0x100000001b3ull; }
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

class Writer {
public:
    template <class T>
    void put(const T& v) {
        // Copies the value's memory as it is, so fields are put one at a time and no struct
        // padding gets into the file.
        const auto* p = reinterpret_cast<const char*>(&v);
        out.append(p, sizeof v);
    }
    std::string out;
};

// Walks over bytes it does not own: the caller's buffer must outlive it. The position must not
// pass the end, or left() would wrap round to a huge number.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    template <class T>
    bool get(T& v) {
        // When too few bytes are left, neither v nor the position changes.
        if (left() < sizeof v) return false;
        std::memcpy(&v, bytes_.data() + at_, sizeof v);
        at_ += sizeof v;
        return true;
    }
    std::size_t left() const { return bytes_.size() - at_; }
    const char* here() const { return bytes_.data() + at_; }
    // Does no bounds check of its own; the caller has to compare n with the bytes left first.
    void skip(std::size_t n) { at_ += n; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

constexpr std::size_t align4(std::size_t n) {
    // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
    return (n + 3) & ~std::size_t{3};
}

// The size Detour's tile layout gives for the counts in `h` (as dtCreateNavMeshData lays it
// out and dtNavMesh::addTile reads it back); none when a count is negative.
std::optional<std::size_t> tileSizeFor(const dtMeshHeader& h) {
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // Has to come before the casts below, which would turn a negative count into an enormous size.
    for (int c : counts)
        if (c < 0) return std::nullopt;
    auto n = [](int c) { return static_cast<std::size_t>(c); };
    return align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * n(h.vertCount)) +
           align4(sizeof(dtPoly) * n(h.polyCount)) + align4(sizeof(dtLink) * n(h.maxLinkCount)) +
           align4(sizeof(dtPolyDetail) * n(h.detailMeshCount)) +
           align4(sizeof(float) * 3 * n(h.detailVertCount)) + align4(4 * n(h.detailTriCount)) +
           align4(sizeof(dtBVNode) * n(h.bvNodeCount)) +
           align4(sizeof(dtOffMeshConnection) * n(h.offMeshConCount));
}

NavMeshFileRead refused(std::string why) {
    // The mesh pointer stays null, which is how callers tell a refusal from a result.
    NavMeshFileRead r;
    r.error = std::move(why);
    return r;
}

}  // namespace

// The order and width of what goes in are part of the result: changing either makes the hashes in
// existing files stop matching, so their scenes are traced again at load.
std::uint64_t navInputHash(const NavGeometry& g, const NavBuildSettings& s) {
    Hash h;
    h.value(kFormatVersion);
    h.value(kTileCells);
    h.value(s);
    // The count goes in before the array, so the same run of bytes split differently between
    // vertices and indices gives another hash.
    h.value(g.verts.size());
    h.bytes(g.verts.data(), g.verts.size() * sizeof(float));
    h.value(g.tris.size());
    h.bytes(g.tris.data(), g.tris.size() * sizeof(int));
    h.value(g.shapes.size());
    for (const NavGeometry::Shape& shape : g.shapes) {
        h.value(shape.firstTriangle);
        h.value(shape.triangleCount);
    }
    // The count does not shape the mesh, but it is kept in the file's header, so a change to it
    // alone makes the file out of date.
    h.value(g.colliders);
    return h.done();
}

// info.polygons must equal the sum of the tiles' polygon counts and be above 0, because decoding
// adds them up again and refuses the file otherwise.
std::string encodeNavMeshFile(const dtNavMesh& mesh, const NavMeshFileInfo& info) {
    // Tiles in slot order: the builder adds them in grid order to a fresh mesh, which puts the
    // k-th one in slot k, so adding them again in this order gives every tile its slot again.
    std::vector<const dtMeshTile*> tiles;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh.getTile(i);
        if (t && t->header && t->dataSize > 0) tiles.push_back(t);
    }
    const dtNavMeshParams& params = *mesh.getParams();
    // The body is complete before the header is written, since the checksum in front depends on
    // all of it.
    Writer body;
    body.put(info.inputHash);
    body.put(static_cast<std::uint64_t>(info.polygons));
    body.put(static_cast<std::uint32_t>(info.colliders));
    body.put(params.orig);
    body.put(params.tileWidth);
    body.put(params.tileHeight);
    body.put(params.maxTiles);
    body.put(params.maxPolys);
    body.put(static_cast<std::uint32_t>(tiles.size()));
    for (const dtMeshTile* t : tiles) {
        body.put(static_cast<std::uint32_t>(t->dataSize));
        body.out.append(reinterpret_cast<const char*>(t->data),
                        static_cast<std::size_t>(t->dataSize));
    }
    Hash checksum;
    checksum.bytes(body.out.data(), body.out.size());
    Writer file;
    file.out.append(kMagic, sizeof kMagic);
    file.put(kFormatVersion);
    file.put(checksum.done());
    file.out += body.out;
    return std::move(file.out);
}

NavMeshFileRead decodeNavMeshFile(std::string_view bytes) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return refused("not a navigation mesh file (it does not start with OUTRIDER-NAVMESH)");
    Reader in(bytes);
    in.skip(sizeof kMagic);
    std::uint32_t version = 0;
    std::uint64_t checksum = 0;
    if (!in.get(version) || !in.get(checksum))
        return refused("truncated: " + std::to_string(bytes.size()) + " bytes, inside the header");
    // The version is compared before the checksum, so a file in another format is reported as that
    // and not as damaged.
    if (version != kFormatVersion)
        return refused("made for format version " + std::to_string(version) +
                       ", this build reads " + std::to_string(kFormatVersion));
    Hash sum;
    // Both header reads succeeded, so there are at least 28 bytes and the subtraction cannot wrap.
    sum.bytes(bytes.data() + kChecksumEnd, bytes.size() - kChecksumEnd);
    if (sum.done() != checksum)
        return refused("damaged or truncated: its checksum does not match its " +
                       std::to_string(bytes.size()) + " bytes");

    NavMeshFileRead r;
    std::uint64_t polygons = 0;
    std::uint32_t colliders = 0, tileCount = 0;
    dtNavMeshParams params{};
    // These fields take 52 bytes, so the first tile's size stands at byte 80. The reads run left
    // to right and stop at the first that fails.
    if (!in.get(r.info.inputHash) || !in.get(polygons) || !in.get(colliders) ||
        !in.get(params.orig) || !in.get(params.tileWidth) || !in.get(params.tileHeight) ||
        !in.get(params.maxTiles) || !in.get(params.maxPolys) || !in.get(tileCount))
        return refused("truncated inside the header");
    r.info.polygons = static_cast<std::size_t>(polygons);
    r.info.colliders = static_cast<int>(colliders);
    // Writing !(x > 0) instead of x <= 0 also turns away NaN, which fails every comparison.
    if (params.maxTiles <= 0 || params.maxTiles > (1 << 14) || params.maxPolys <= 0 ||
        tileCount > static_cast<std::uint32_t>(params.maxTiles) || !(params.tileWidth > 0) ||
        !(params.tileHeight > 0))
        return refused("its tile grid makes no sense");

    r.mesh.reset(dtAllocNavMesh());
    if (!r.mesh || dtStatusFailed(r.mesh->init(&params)))
        return refused("the tile grid could not be made");
    std::size_t polygonsFound = 0;
    for (std::uint32_t i = 0; i < tileCount; ++i) {
        std::uint32_t size = 0;
        // The size is checked against what is left before anything uses it, which the copies and
        // the skip below rely on.
        if (!in.get(size) || size > in.left())
            return refused("truncated in tile " + std::to_string(i + 1) + " of " +
                           std::to_string(tileCount));
        dtMeshHeader header;
        if (size < sizeof header) return refused("tile " + std::to_string(i + 1) + " is too small");
        // Copied out rather than read in place, because a tile may start at an address that is not
        // aligned for the header.
        std::memcpy(&header, in.here(), sizeof header);
        if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION)
            return refused("tile " + std::to_string(i + 1) +
                           " is not Detour tile data of version " +
                           std::to_string(DT_NAVMESH_VERSION));
        // Detour finds a tile's arrays by adding up sizes from these counts, so counts that need
        // more bytes than there are would send it past the end. An empty optional equals no size,
        // so negative counts are refused here too.
        if (tileSizeFor(header) != std::optional<std::size_t>(size))
            return refused("tile " + std::to_string(i + 1) + " holds " + std::to_string(size) +
                           " bytes, not what its counts need");
        // DT_TILE_FREE_DATA makes the mesh free this block with dtFree, so it has to come from
        // dtAlloc.
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!data) return refused("out of memory");
        std::memcpy(data, in.here(), size);
        in.skip(size);
        if (dtStatusFailed(
                r.mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            // The mesh takes the block over only when the tile was added; after a failure it is
            // still ours to free.
            dtFree(data);
            return refused("tile " + std::to_string(i + 1) + " could not be added (two tiles in " +
                           "one place, or outside the grid)");
        }
        polygonsFound += static_cast<std::size_t>(header.polyCount);
    }
    if (in.left() != 0) return refused(std::to_string(in.left()) + " bytes after the last tile");
    if (polygonsFound != r.info.polygons || polygonsFound == 0)
        return refused("its tiles hold " + std::to_string(polygonsFound) +
                       " polygons, the header says " + std::to_string(r.info.polygons));
    return r;
}

NavMeshFileRead readNavMeshFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return refused("cannot read the file");
    // The extra parentheses round the first argument keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file sets eof, not bad, so this catches real read errors only. An
    // empty file goes on and is refused for its missing magic.
    if (in.bad()) return refused("cannot read the file");
    return decodeNavMeshFile(bytes);
}

}  // namespace engine
