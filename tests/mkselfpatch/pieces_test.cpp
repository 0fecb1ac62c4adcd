// The pieces mkselfpatch makes from the author's files, and a program made with all four read
// back by the program's own readers (shell/carried_pieces, over the POSIX side's resource table).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "patch/container_resources.h"
#include "patch/engine.h"
#include "patch/pe_image.h"
#include "patch/pieces.h"
#include "patch/pieces_listing.h"
#include "platform/resource.h"
#include "shell/carried_pieces.h"
#include "tests/player/support/xm_writer.h"
#include "tools/mkselfpatch/carried_pieces.h"
#include "tools/mkselfpatch/icon_piece.h"
#include "tools/mkselfpatch/image_file.h"
#include "tools/mkselfpatch/make.h"
#include "tools/mkselfpatch/markers.h"
#include "tools/mkselfpatch/picture_piece.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using namespace mkselfpatch;

RgbaImage filled(int width, int height, std::array<uint8_t, 4> rgba) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) image.pixels.insert(image.pixels.end(), rgba.begin(), rgba.end());
    return image;
}

// The bitmap's pixel at (x, y) from the top, as red, green, blue.
std::array<uint8_t, 3> pixel(const Bytes& bitmap, int x, int y) {
    const uint8_t* p = bitmap.data() + 40 + size_t(pictureHeight - 1 - y) * pictureWidth * 3 + size_t(x) * 3;
    return {p[2], p[1], p[0]};
}

const std::array<uint8_t, 3> background = {windowBackground[0], windowBackground[1], windowBackground[2]};

TEST(PicturePiece, FitsTheImageKeepingItsProportions) {
    struct {
        const char* what;
        RgbaImage image;
        int left, top, right, bottom;  // where the image lands, exclusive bounds
        std::array<uint8_t, 3> colour;
    } cases[] = {
        {"wide, scaled up", filled(100, 50, {200, 0, 0, 255}), 0, 32, 320, 192, {200, 0, 0}},
        {"tall, scaled down", filled(300, 600, {0, 0, 200, 255}), 104, 0, 216, 224, {0, 0, 200}},
        {"exactly the window's", filled(320, 224, {0, 150, 0, 255}), 0, 0, 320, 224, {0, 150, 0}},
        {"half transparent, over the background", filled(320, 224, {0, 0, 0, 128}), 0, 0, 320, 224,
         {120, 120, 120}},
    };
    for (const auto& c : cases) {
        patch::Resource piece;
        const patch::Status status = picturePiece(encodePng(c.image), piece);
        ASSERT_TRUE(status.ok()) << c.what << ": " << status.error.reason;
        ASSERT_EQ(piece.data.size(), 40u + 320 * 224 * 3) << c.what;
        EXPECT_TRUE(patch::isWholeBitmap(piece.data.data(), piece.data.size())) << c.what;
        EXPECT_EQ(findAnyMarker(piece.data.data(), piece.data.size()), -1);
        for (int y = 0; y < pictureHeight; y += 7)
            for (int x = 0; x < pictureWidth; x += 7) {
                const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                // The edges of a scaled image blend with the band beside them.
                const bool edge = std::abs(x - c.left) < 2 || std::abs(x - c.right) < 2 ||
                                  std::abs(y - c.top) < 2 || std::abs(y - c.bottom) < 2;
                if (edge && !(c.left == 0 && c.right == 320 && c.top == 0 && c.bottom == 224)) continue;
                const std::array<uint8_t, 3> got = pixel(piece.data, x, y), want = inside ? c.colour : background;
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(got[size_t(k)], want[size_t(k)], 1) << c.what << " at " << x << "," << y;
            }
    }
}

// Pixels that happen to spell a marker are changed by one step; a BMP file is read too.
TEST(PicturePiece, BreaksMarkersInThePixelsAndReadsBmp) {
    RgbaImage image = filled(320, 224, {0, 0, 0, 255});
    // Bottom row first in the bitmap: its first pixels are the first pixel bytes after the header.
    const uint8_t spelled[] = {0, 0, 0, 0, 0, 0, 'C', 'T', 'A', 'P', 0, 'H'};  // B, G, R of four pixels
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c) image.pixels[size_t((223 * 320 + i) * 4 + c)] = spelled[i * 3 + 2 - c];
    patch::Resource piece;
    ASSERT_TRUE(picturePiece(encodePng(image), piece).ok());
    EXPECT_EQ(findAnyMarker(piece.data.data(), piece.data.size()), -1);

    // A 2 x 1 BMP file, 24 bits: file header, info header, one row padded to 8 bytes.
    Bytes bmp = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
    Bytes info(40, 0);
    patch::writeLe32(info.data(), 40);
    patch::writeLe32(info.data() + 4, 2);
    patch::writeLe32(info.data() + 8, 1);
    patch::writeLe16(info.data() + 12, 1);
    patch::writeLe16(info.data() + 14, 24);
    bmp.insert(bmp.end(), info.begin(), info.end());
    bmp.insert(bmp.end(), {0, 0, 255, 0, 0, 255, 0, 0});
    ASSERT_TRUE(picturePiece(bmp, piece).ok());
    EXPECT_EQ(pixel(piece.data, 5, 112), (std::array<uint8_t, 3>{255, 0, 0}));
    EXPECT_EQ(pixel(piece.data, 5, 5), background);
}

TEST(PicturePiece, RefusesWhatIsNoImage) {
    const Bytes png = encodePng(filled(10, 10, {1, 2, 3, 255}));
    const struct {
        Bytes file;
        const char* says;
    } cases[] = {
        {Bytes{'G', 'I', 'F', '8', '9', 'a'}, "neither a PNG nor a BMP"},
        {Bytes(png.begin(), png.begin() + 40), "cannot be read as a PNG image"},
        {Bytes{'B', 'M', 1, 2, 3}, "cannot be read as a BMP image"},
        {Bytes{}, "neither a PNG nor a BMP"},
    };
    for (const auto& c : cases) {
        patch::Resource piece;
        const patch::Status status = picturePiece(c.file, piece);
        EXPECT_EQ(status.kind, patch::Status::Kind::Invalid);
        EXPECT_NE(status.error.reason.find(c.says), std::string::npos) << status.error.reason;
    }
}

// The group's entries: width, height, ..., bits, size, image number.
struct GroupEntry {
    int size, bits;
    uint32_t bytes;
    uint16_t image;
};
std::vector<GroupEntry> entries(const patch::Resource& group) {
    std::vector<GroupEntry> out;
    for (size_t i = 0; i < patch::readLe16(group.data.data() + 4); ++i) {
        const uint8_t* e = group.data.data() + 6 + 14 * i;
        out.push_back({e[0] ? e[0] : 256, patch::readLe16(e + 6), patch::readLe32(e + 8), patch::readLe16(e + 12)});
    }
    return out;
}

TEST(IconPiece, MakesTheUsualSizesFromAPng) {
    std::vector<patch::Resource> pieces;
    ASSERT_TRUE(iconPieces(encodePng(filled(30, 60, {10, 200, 10, 255})), pieces).ok());
    ASSERT_EQ(pieces.size(), 7u);
    const patch::Resource& group = pieces.back();
    EXPECT_EQ(group.type.id, patch::rtGroupIcon);
    EXPECT_TRUE(group.name == patch::resourceName(patch::iconResource));
    const std::vector<GroupEntry> found = entries(group);
    const int sizes[] = {16, 24, 32, 48, 64, 256};
    ASSERT_EQ(found.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const patch::Resource& image = pieces[i];
        EXPECT_EQ(found[i].size, sizes[i]);
        EXPECT_EQ(found[i].bits, 32);
        EXPECT_EQ(found[i].image, i + 1);
        EXPECT_EQ(found[i].bytes, image.data.size());
        EXPECT_EQ(image.type.id, patch::rtIcon);
        EXPECT_EQ(image.name.id, i + 1);
        if (sizes[i] == 256) {
            EXPECT_TRUE(isPng(image.data));
            continue;
        }
        // A 32-bit bitmap of twice the height (image and mask), then the mask.
        const int n = sizes[i];
        const size_t mask = size_t((n + 31) / 32 * 4 * n);
        ASSERT_EQ(image.data.size(), 40 + size_t(n) * n * 4 + mask);
        EXPECT_EQ(patch::readLe32(image.data.data() + 4), uint32_t(n));
        EXPECT_EQ(patch::readLe32(image.data.data() + 8), uint32_t(2 * n));
        // The image is half as wide as tall: the left and right quarters are transparent.
        const uint8_t* bottomLeft = image.data.data() + 40;
        const uint8_t* middle = bottomLeft + (size_t(n / 2) * n + size_t(n / 2)) * 4;
        EXPECT_EQ(bottomLeft[3], 0);
        EXPECT_EQ(middle[3], 255);
        EXPECT_NEAR(middle[1], 200, 1);
        EXPECT_NE(image.data[40 + size_t(n) * n * 4] & 0x80, 0) << "the mask marks the transparent corner";
    }
}

// An .ico file built here: its images are taken as they are; damage is refused with the reason.
TEST(IconPiece, TakesTheImagesOfAnIcoFile) {
    Bytes bitmap(40, 0);
    patch::writeLe32(bitmap.data(), 40);
    patch::writeLe32(bitmap.data() + 4, 16);
    patch::writeLe32(bitmap.data() + 8, 32);
    patch::writeLe16(bitmap.data() + 12, 1);
    patch::writeLe16(bitmap.data() + 14, 32);
    bitmap.resize(40 + 16 * 16 * 4 + 16 * 4, 0x33);
    const Bytes png = encodePng(filled(256, 256, {5, 6, 7, 255}));
    auto ico = [&](std::vector<Bytes> images, uint32_t shift) {
        Bytes file = {0, 0, 1, 0, static_cast<uint8_t>(images.size()), 0};
        uint32_t offset = uint32_t(6 + 16 * images.size());
        for (const Bytes& image : images) {
            Bytes entry(16, 0);
            entry[0] = entry[1] = isPng(image) ? 0 : 16;
            patch::writeLe16(entry.data() + 4, 1);
            patch::writeLe16(entry.data() + 6, 32);
            patch::writeLe32(entry.data() + 8, uint32_t(image.size()));
            patch::writeLe32(entry.data() + 12, offset + shift);
            offset += uint32_t(image.size());
            file.insert(file.end(), entry.begin(), entry.end());
        }
        for (const Bytes& image : images) file.insert(file.end(), image.begin(), image.end());
        return file;
    };
    std::vector<patch::Resource> pieces;
    ASSERT_TRUE(iconPieces(ico({bitmap, png}, 0), pieces).ok());
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_TRUE(pieces[0].data == bitmap);
    EXPECT_TRUE(pieces[1].data == png);
    const std::vector<GroupEntry> found = entries(pieces[2]);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].size, 16);
    EXPECT_EQ(found[1].size, 256);

    Bytes cutBitmap(bitmap.begin(), bitmap.end() - 1);
    Bytes badPng = png;
    badPng[40] ^= 0xFF;
    const struct {
        Bytes file;
        const char* says;
    } bad[] = {
        {ico({bitmap}, 1), "lies beyond the end of the file"},
        {ico({cutBitmap}, 0), "shorter than its bitmap header says"},
        {ico({badPng}, 0), "image 1: it cannot be read as a PNG image"},
        {Bytes{0, 0, 1, 0, 0, 0}, "cut short"},
        {Bytes{0, 0, 1, 0, 3, 0, 1, 2}, "cut short"},
        {Bytes{'x', 'y', 'z'}, "neither an .ico file nor a PNG"},
    };
    for (const auto& b : bad) {
        pieces.clear();
        const patch::Status status = iconPieces(b.file, pieces);
        EXPECT_EQ(status.kind, patch::Status::Kind::Invalid);
        EXPECT_NE(status.error.reason.find(b.says), std::string::npos) << status.error.reason;
    }
}

TEST(TextPiece, StoresUtf8AndKeepsToItsLimit) {
    const Bytes utf16 = {0xFF, 0xFE, 'Z', 0, 0x7C, 0x01, '\n', 0, 0xE5, 0x65};  // "Zż\n日"
    patch::Resource piece;
    ASSERT_TRUE(textPiece(utf16, piece).ok());
    EXPECT_EQ(std::string(piece.data.begin(), piece.data.end()), "Z\xC5\xBC\r\n\xE6\x97\xA5");
    EXPECT_TRUE(piece.name == patch::resourceName(patch::textResource));
    // CR LF line ends count: a text of LF lines grows.
    EXPECT_TRUE(textPiece(Bytes(maxCarriedText, 'a'), piece).ok());
    const patch::Status status = textPiece(Bytes(maxCarriedText / 2 + 1, '\n'), piece);
    EXPECT_NE(status.error.reason.find("more than the 524288 bytes (512 KB) the window shows"), std::string::npos)
        << status.error.reason;
}

xmtest::Module moduleWithSample(std::vector<uint8_t> data) {
    xmtest::Module module;
    xmtest::Instrument instrument;
    xmtest::SampleData sample;
    sample.raw = std::move(data);
    instrument.samples.push_back(sample);
    module.instruments.push_back(instrument);
    return module;
}

TEST(MusicPiece, TakesWhatThePlayerPlaysWithinItsLimit) {
    patch::Resource piece;
    const Bytes module = xmtest::write(moduleWithSample(Bytes(1000, 3)));
    ASSERT_TRUE(musicPiece(module, piece).ok());
    EXPECT_TRUE(piece.data == module);
    EXPECT_TRUE(piece.name == patch::resourceName(patch::musicResource));

    Bytes large = xmtest::write(moduleWithSample(Bytes(maxCarriedMusic, 3)));
    const struct {
        Bytes file;
        const char* says;
    } bad[] = {
        {Bytes(5000, 0x41), "the player refuses it"},
        {Bytes{}, "the player refuses it"},
        {large, "more than the 8388608 bytes (8 MB)"},
        {xmtest::write(moduleWithSample({9, 0, 0, 0, 0, 'P', 'A', 'T', 'C', 'H', 1})),
         "four zero bytes and a patch header"},
        {xmtest::write(moduleWithSample({9, 0, 0, 0, 0, 'B', 'P', 'S', '1', 1})),
         "four zero bytes and a patch header"},
    };
    for (const auto& b : bad) {
        const patch::Status status = musicPiece(b.file, piece);
        EXPECT_EQ(status.kind, patch::Status::Kind::Invalid) << b.says;
        EXPECT_NE(status.error.reason.find(b.says), std::string::npos) << status.error.reason;
    }
}

Bytes load(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void save(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Registers the program's named resources as the running program's (module 0), where the
// program's readers look for them; the table keeps addresses, so the bytes stay.
void runAs(const std::vector<patch::Resource>& resources) {
    static std::deque<Bytes> kept;
    for (const patch::Resource& r : resources) {
        if (!r.type.text.empty() || r.name.text.empty()) continue;
        kept.push_back(r.data);
        const std::string name(r.name.text.begin(), r.name.text.end());
        platform::addResource(0, r.type.id, name.c_str(),
                              {kept.back().data(), static_cast<uint32_t>(kept.back().size())});
    }
}

// A program made with all four pieces, read back by the program's readers; then with each piece
// damaged, the readers ignore it, the listing says so, and the patch still applies.
TEST(CarriedRoundTrip, ThroughMkselfpatchAndTheProgramsReaders) {
    if (!fs::exists(SELFPATCH_WIN32_DIR "/selfpatch.exe")) GTEST_SKIP() << "no Windows build";
    const fs::path dir = fs::temp_directory_path() / ("pieces-" + std::to_string(getpid()));
    fs::create_directories(dir);
    save(dir / "a", Bytes(1000, 1));
    Bytes modified(1000, 1);
    modified[500] = 2;
    save(dir / "b", modified);
    const std::string text = "\xEF\xBB\xBFZa\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE6\x97\xA5\xE6\x9C\xAC\n";
    save(dir / "t.txt", Bytes(text.begin(), text.end()));
    const Bytes module = xmtest::write(moduleWithSample(Bytes(777, 5)));
    save(dir / "m.xm", module);
    save(dir / "p.png", encodePng(filled(64, 32, {9, 99, 199, 255})));
    save(dir / "i.png", encodePng(filled(20, 20, {1, 2, 3, 255})));
    Options options;
    options.stub = SELFPATCH_WIN32_DIR "/selfpatch.exe";
    options.txt = (dir / "t.txt").string();
    options.xm = (dir / "m.xm").string();
    options.picture = (dir / "p.png").string();
    options.icon = (dir / "i.png").string();
    options.original = (dir / "a").string();
    options.modified = (dir / "b").string();
    options.output = (dir / "fix.exe").string();
    ASSERT_EQ(makeSelfPatch(options), 0);

    const Bytes program = load(dir / "fix.exe");
    std::vector<patch::Resource> resources;
    ASSERT_TRUE(patch::readImageResources(program.data(), program.size(), resources).ok());
    runAs(resources);
    EXPECT_EQ(CarriedText(512 * 1024).value_or("none"),
              "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE6\x97\xA5\xE6\x9C\xAC\r\n");
    EXPECT_TRUE(CarriedPictureIsWhole(patch::pictureResource));
    ASSERT_TRUE(CarriedCheckData().has_value());
    EXPECT_EQ(CarriedCheckData()->modified.size, 1000u);
    const patch::Resource* music = patch::findDataResource(resources, patch::musicResource);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->data == module);
    const std::vector<std::string> listed = patch::piecesListing(resources);
    const std::vector<std::string> expected = {
        // The text without its byte order mark, its line ending in CR LF.
        "carries: text, " + std::to_string(text.size() - 3 + 1) + " bytes of UTF-8",
        "carries: music, " + std::to_string(module.size()) + " bytes",
        "carries: picture, 320 x 224 pixels", "carries: icon, 16, 24, 32, 48, 64, 256 pixels"};
    EXPECT_EQ(listed, expected);

    // Damaged: the text no longer UTF-8, the picture's header cut, an icon image gone.
    for (patch::Resource& r : resources) {
        if (r.name == patch::resourceName(patch::textResource)) r.data[2] = 0xFF;
        if (r.name == patch::resourceName(patch::pictureResource)) r.data.resize(100);
    }
    resources.erase(std::remove_if(resources.begin(), resources.end(),
                                   [](const patch::Resource& r) { return r.type.id == patch::rtIcon; }),
                    resources.end());
    runAs(resources);
    EXPECT_FALSE(CarriedText(512 * 1024).has_value());
    EXPECT_TRUE(CarriedCheckData().has_value());
    EXPECT_FALSE(CarriedPictureIsWhole(patch::pictureResource));
    const std::vector<std::string> damaged = patch::piecesListing(resources);
    ASSERT_EQ(damaged.size(), 4u);
    EXPECT_NE(damaged[0].find("damaged"), std::string::npos);
    EXPECT_EQ(damaged[2], "carries: picture, damaged");
    EXPECT_EQ(damaged[3], "carries: icon, damaged");

    // The program with its text damaged in the file still patches.
    Bytes broken = program;
    const Bytes shown = {'Z', 'a', 0xC5, 0xBC};
    auto at = std::search(broken.begin(), broken.end(), shown.begin(), shown.end());
    ASSERT_NE(at, broken.end());
    at[2] = 0xFF;
    save(dir / "broken.exe", broken);
    std::vector<patch::Resource> read;
    ASSERT_TRUE(patch::readContainerResources((dir / "broken.exe").string(), read));
    EXPECT_EQ(patch::piecesListing(read)[0], "carries: text, " + std::to_string(text.size() - 2) + " bytes, damaged");
    save(dir / "target", Bytes(1000, 1));
    EXPECT_TRUE(patch::applyPatch((dir / "broken.exe").string(), (dir / "target").string(), nullptr).ok());
    EXPECT_TRUE(load(dir / "target") == modified);
    fs::remove_all(dir);
}

}  // namespace
