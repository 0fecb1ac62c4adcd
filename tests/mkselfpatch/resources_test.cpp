// The resource section mkselfpatch writes, read back with the engine's reader; the stub's image
// with new resources; pieces merged into the stub's resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "patch/container.h"
#include "patch/pe_image.h"
#include "patch/pe_resources.h"
#include "patch/pieces.h"
#include "tools/mkselfpatch/assemble.h"
#include "tools/mkselfpatch/markers.h"
#include "tools/mkselfpatch/program_image.h"
#include "tools/mkselfpatch/resource_section.h"

namespace {

using Bytes = std::vector<uint8_t>;
using patch::Resource;

// The arguments come in by value and are moved on, so a caller's temporary bytes change owner
// without a copy.
Resource make(patch::ResourceName type, patch::ResourceName name, uint32_t language, Bytes data) {
    Resource r;
    r.type = std::move(type);
    r.name = std::move(name);
    r.language = language;
    r.data = std::move(data);
    return r;
}

// Compares two resource lists without regard to their order. Both come in by value, so sorting
// them leaves the caller's lists alone. Duplicates count: a resource that occurs twice in one list
// and once in the other makes the lists differ.
bool sameResources(std::vector<Resource> a, std::vector<Resource> b) {
    // std::tie gives a tuple of references into r, valid here because r is an element of a or b
    // and outlives the comparison. Number and text are both part of the key, so a type or name
    // given by number never equals one given by text.
    auto key = [](const Resource& r) {
        return std::tie(r.type.id, r.type.text, r.name.id, r.name.text, r.language, r.data);
    };
    auto order = [&](const Resource& x, const Resource& y) { return key(x) < key(y); };
    std::sort(a.begin(), a.end(), order);
    std::sort(b.begin(), b.end(), order);
    // The form with both end iterators also compares the lengths, so a list that is only the
    // beginning of the other is not taken as equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](const Resource& x, const Resource& y) { return key(x) == key(y); });
}

// Chosen for the edges of the format: types and names by number and by text, one name in two
// languages, an empty resource, and lengths of 1001, 13 and 3 that are no multiple of four. The
// entries are out of order on purpose, since type 24 stands before the smaller numbers and before
// the named type.
const std::vector<Resource> sample = {
    make(patch::resourceId(24), patch::resourceId(1), 0x409, Bytes{'<', 'x', '/', '>'}),
    make(patch::resourceId(patch::rtData), patch::resourceName("MUSIC"), 0, Bytes(1001, 7)),
    make(patch::resourceId(patch::rtData), patch::resourceName("INFOTEXT"), 0, Bytes{}),
    make(patch::resourceId(patch::rtData), patch::resourceName("INFOTEXT"), 0x415, Bytes{'z'}),
    make(patch::resourceName("CUSTOM_TYPE"), patch::resourceId(7), 0, Bytes(3, 1)),
    make(patch::resourceId(patch::rtIcon), patch::resourceId(2), 0x409, Bytes(13, 0)),
};

TEST(ResourceSection, ReadsBackAsWritten) {
    // The address is not zero, so an offset within the section and an address in the image are
    // different numbers, and confusing the two would show.
    const uint32_t rva = 0x434000;
    const Bytes section = mkselfpatch::buildResourceSection(sample, rva);
    std::vector<Resource> read;
    ASSERT_TRUE(patch::readResourceTree(section.data(), section.size(), rva, rva, read));
    EXPECT_TRUE(sameResources(read, sample));
    // Named entries come first in a directory, each kind in ascending order, as the system's
    // binary search needs: the root lists the named type, then 3, 10, 24.
    EXPECT_EQ(patch::readLe16(section.data() + 12), 1);
    // A resource directory starts with a 16-byte header whose last two words, at 12 and 14, count
    // its named and its numbered entries. Entries of 8 bytes follow: the named type at 16, then
    // the numbered ones at 24, 32 and 40, each beginning with its number.
    EXPECT_EQ(patch::readLe16(section.data() + 14), 3);
    EXPECT_EQ(patch::readLe32(section.data() + 24), patch::rtIcon);
    EXPECT_EQ(patch::readLe32(section.data() + 32), patch::rtData);
    EXPECT_EQ(patch::readLe32(section.data() + 40), 24u);
}

// One piece ending in zero bytes and the next beginning with a patch header: the filler between
// them keeps the marker from forming.
TEST(ResourceSection, NoMarkerFormsAcrossPieces) {
    // A is 16 bytes long, so rounding to a multiple of four would put nothing after it, and B's
    // "PATCH" could directly follow A's zeros. Four zero bytes before "PATCH" or "BPS1" are what
    // makes a marker.
    const std::vector<Resource> pieces = {
        make(patch::resourceId(patch::rtData), patch::resourceName("A"), 0, Bytes(16, 0)),
        make(patch::resourceId(patch::rtData), patch::resourceName("B"), 0,
             Bytes{'P', 'A', 'T', 'C', 'H', '!', '!', '!'}),
        make(patch::resourceId(patch::rtData), patch::resourceName("C"), 0, Bytes{'B', 'P', 'S', '1', 0, 0, 0, 0}),
    };
    const Bytes section = mkselfpatch::buildResourceSection(pieces, 0x1000);
    EXPECT_EQ(mkselfpatch::findAnyMarker(section.data(), section.size()), -1);
}

// Every cut of a section and every damaged byte of its directories: read or refused, never read
// beyond the bytes given (the sanitizers watch).
TEST(ResourceSection, DamagedTreesAreRefusedSafely) {
    const uint32_t rva = 0x2000;
    const Bytes section = mkselfpatch::buildResourceSection(sample, rva);
    for (size_t cut = 0; cut < section.size(); ++cut) {
        // The copy holds only the bytes up to the cut. A read past them therefore leaves the
        // vector's own memory, where a sanitizer notices it, instead of landing in the rest of the
        // section.
        Bytes shorter(section.begin(), section.begin() + static_cast<std::ptrdiff_t>(cut));
        std::vector<Resource> read;
        // The result is left unused because this loop asks only which memory is touched, not
        // whether a given cut is refused.
        patch::readResourceTree(shorter.data(), shorter.size(), rva, rva, read);
    }
    size_t refused = 0;
    for (size_t at = 0; at < 0x200 && at < section.size(); ++at) {
        Bytes damaged = section;
        // XOR with a value other than zero changes the byte whatever it was, so each round does
        // test a damaged section.
        damaged[at] ^= 0xC3;
        std::vector<Resource> read;
        if (!patch::readResourceTree(damaged.data(), damaged.size(), rva, rva, read)) ++refused;
    }
    // Not every damaged byte has to be refused, because a change in a field such as a language
    // still leaves a readable tree. The count only proves that the reader does refuse some.
    EXPECT_GT(refused, 0u);
    std::vector<Resource> read;
    // The tree itself is whole here. Only the second address differs from the one it was built
    // for, by 0x100000, and that alone must make the reader refuse.
    EXPECT_FALSE(patch::readResourceTree(section.data(), section.size(), rva, rva + 0x100000, read));
}

// A missing file gives an empty vector rather than an error. The tests that need the stub take
// that as the sign to skip themselves.
Bytes stubBytes() {
    std::ifstream in(SELFPATCH_WIN32_DIR "/selfpatch.exe", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The real stub with pieces: its resources read back, the sections after the resources moved
// with their relocations, the image's sizes and checksum right, four zero bytes at its end.
TEST(ProgramImage, WritesTheStubsResourcesAnew) {
    const Bytes stub = stubBytes();
    if (stub.empty()) GTEST_SKIP() << "no Windows build at " SELFPATCH_WIN32_DIR;
    std::vector<Resource> resources;
    patch::Status status = patch::readImageResources(stub.data(), stub.size(), resources);
    ASSERT_TRUE(status.ok()) << status.error.reason;
    ASSERT_NE(patch::findDataResource(resources, patch::readsResource), nullptr);
    // The piece is large enough to push the end of the resource section beyond its old place.
    // Without that growth the relocations would stay where they were, and the check below that
    // they moved would fail.
    resources.push_back(make(patch::resourceId(patch::rtData), patch::resourceName("MUSIC"), 0, Bytes(70000, 0x5A)));

    Bytes image;
    status = mkselfpatch::writeResources(stub, resources, image);
    ASSERT_TRUE(status.ok()) << status.error.reason;
    std::vector<Resource> read;
    status = patch::readImageResources(image.data(), image.size(), read);
    ASSERT_TRUE(status.ok()) << status.error.reason;
    EXPECT_TRUE(sameResources(read, resources));
    EXPECT_TRUE(patch::endsInFourZeros(image.data(), image.size()));

    patch::PeLayout before, after;
    ASSERT_TRUE(patch::readPeLayout(stub.data(), stub.size(), before).ok());
    ASSERT_TRUE(patch::readPeLayout(image.data(), image.size(), after).ok());
    // This has to stop the test on failure, because the loop below uses one index for both section
    // lists.
    ASSERT_EQ(before.sections.size(), after.sections.size());
    const patch::PeDirectory relocations = patch::peDirectory(image.data(), after, patch::peRelocationDirectory);
    uint64_t end = 0;
    for (size_t i = 0; i < after.sections.size(); ++i) {
        const patch::PeSection &old = before.sections[i], &now = after.sections[i];
        EXPECT_EQ(now.rawPointer % after.fileAlignment, 0u);
        EXPECT_EQ(now.virtualAddress % after.sectionAlignment, 0u);
        // The highest end of any section in memory, from which the expected image size is worked
        // out after the loop.
        end = std::max<uint64_t>(end, now.virtualAddress + now.virtualSize);
        if (now.virtualAddress == relocations.address) {
            // The relocations, moved: the same bytes at their new place.
            EXPECT_GT(now.virtualAddress, old.virtualAddress);
            // Only virtualSize bytes are compared, which is the section's real content; what fills
            // it up to the file alignment is left out. The sections that keep their address are
            // compared over their whole raw size instead.
            EXPECT_TRUE(std::equal(stub.begin() + old.rawPointer, stub.begin() + old.rawPointer + old.virtualSize,
                                   image.begin() + now.rawPointer));
        } else if (now.virtualAddress != patch::peDirectory(image.data(), after, patch::peResourceDirectory).address) {
            EXPECT_EQ(now.virtualAddress, old.virtualAddress);
            EXPECT_TRUE(std::equal(stub.begin() + old.rawPointer, stub.begin() + old.rawPointer + old.rawSize,
                                   image.begin() + now.rawPointer));
        }
        if (i + 1 < after.sections.size() && now.rawSize) {
            // Neighbouring sections may touch but not overlap in memory. A section without bytes
            // in the file is left out of this check.
            EXPECT_LE(now.virtualAddress + now.virtualSize, after.sections[i + 1].virtualAddress);
        }
    }
    const uint32_t sizeOfImage = patch::readLe32(image.data() + after.optionalAt + patch::peSizeOfImageAt);
    // Rounds up to a whole number of sections' alignment. With an end of 0x45123 and an alignment
    // of 0x1000, the sum 0x46122 divided and multiplied again gives 0x46000.
    EXPECT_EQ(sizeOfImage, (end + after.sectionAlignment - 1) / after.sectionAlignment * after.sectionAlignment);
    // The checksum: the file's 16-bit words with end-around carry (the field itself as zero), plus
    // the file's length; the linker's over the stub checks the sum.
    auto checksum = [](Bytes file, size_t at) {
        // The file came in by value, so clearing the four bytes of the field does not touch the
        // image that the caller goes on to read.
        std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(at), 4, 0);
        uint32_t sum = 0;
        for (size_t i = 0; i < file.size(); i += 2) {
            sum += file[i] | (i + 1 < file.size() ? file[i + 1] << 8 : 0);
            // Folding after each word keeps the sum within 16 bits: 0xFFFF plus 2 is 0x10001,
            // which becomes 1 + 1 = 2. In a file of odd length the last byte counts as a word with
            // a zero high byte.
            sum = (sum & 0xFFFF) + (sum >> 16);
        }
        return sum + static_cast<uint32_t>(file.size());
    };
    // One offset serves both files, which relies on the rewritten image keeping its optional
    // header where the stub has it.
    const size_t checksumAt = after.optionalAt + patch::peCheckSumAt;
    EXPECT_EQ(checksum(stub, checksumAt), patch::readLe32(stub.data() + checksumAt));
    EXPECT_EQ(checksum(image, checksumAt), patch::readLe32(image.data() + checksumAt));
    Bytes again;
    // The input is the list as read back from the image, not the one first written, so this also
    // shows that the order of the resources given does not change the bytes.
    ASSERT_TRUE(mkselfpatch::writeResources(image, read, again).ok());
    EXPECT_TRUE(again == image) << "writing the same resources again must give the same image";
}

TEST(ProgramImage, AssemblingRefusesAPieceHoldingAMarker) {
    const Bytes stub = stubBytes();
    if (stub.empty()) GTEST_SKIP() << "no Windows build at " SELFPATCH_WIN32_DIR;
    std::vector<Resource> resources;
    ASSERT_TRUE(patch::readImageResources(stub.data(), stub.size(), resources).ok());
    // The shortest IPS patch there is: the header and the end mark with no record between them.
    const Bytes patch{'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F'};
    Bytes program;
    patch::Status status = mkselfpatch::assembleProgram(stub, resources, patch, program);
    ASSERT_TRUE(status.ok()) << status.error.reason;
    // The marker's offset is that of its four zero bytes, not of the patch behind them. With this
    // patch of 8 bytes it must lie 12 bytes before the end of the program.
    EXPECT_EQ(static_cast<size_t>(patch::findMarker(program.data(), program.size())), program.size() - patch.size() - 4);

    // The bytes from the second to the fifth are zero and "BPS1" follows, so this piece holds a
    // whole marker that would be found before the real one.
    resources.push_back(make(patch::resourceId(patch::rtData), patch::resourceName("MUSIC"), 0,
                             Bytes{1, 0, 0, 0, 0, 'B', 'P', 'S', '1', 2}));
    status = mkselfpatch::assembleProgram(stub, resources, patch, program);
    EXPECT_EQ(status.kind, patch::Status::Kind::Invalid);
    EXPECT_NE(status.error.reason.find("marker"), std::string::npos) << status.error.reason;
}

// A new icon group replaces the stub's group and its images; its own images are numbered after
// the stub's other icon images, in the group too. Replaced pieces keep their language.
TEST(MergePieces, ReplacesTheIconGroupWithItsImages) {
    // Builds a group as the resource format stores it: a 6-byte header with the count at byte 4,
    // then 14 bytes for each image with its number in the last two. For {1, 2} that makes 34
    // bytes, with the numbers at 18 and 32.
    auto group = [](std::vector<uint16_t> ids) {
        Bytes g{0, 0, 1, 0, static_cast<uint8_t>(ids.size()), 0};
        for (uint16_t id : ids) {
            Bytes entry(14, 0);
            patch::writeLe16(entry.data() + 12, id);
            g.insert(g.end(), entry.begin(), entry.end());
        }
        return g;
    };
    const patch::ResourceName icon = patch::resourceId(patch::rtIcon), groupType = patch::resourceId(patch::rtGroupIcon);
    const std::vector<Resource> stub = {
        make(groupType, patch::resourceName("MAINICON"), 0x409, group({1})),
        make(icon, patch::resourceId(1), 0x409, Bytes{1}),
        make(icon, patch::resourceId(5), 0x409, Bytes{5}),  // another group's
        make(patch::resourceId(patch::rtBitmap), patch::resourceName("FORM1_IMAGESHOW1_BRUSH_BMP"), 0x409, Bytes{9}),
        make(patch::resourceId(24), patch::resourceId(1), 0x409, Bytes{'m'}),
    };
    // The new images carry the numbers 1 and 2 as they would from any icon file. The first
    // collides with the stub's own image 1, so they cannot be taken over as they stand.
    const std::vector<Resource> pieces = {
        make(groupType, patch::resourceName("MAINICON"), 0, group({1, 2})),
        make(icon, patch::resourceId(1), 0, Bytes{'a'}),
        make(icon, patch::resourceId(2), 0, Bytes{'b'}),
        make(patch::resourceId(patch::rtData), patch::resourceName("INFOTEXT"), 0, Bytes{'t'}),
    };
    const std::vector<Resource> merged = mkselfpatch::mergePieces(stub, pieces);
    // Image 1 goes with the group that used it, while image 5 stays although no group here names
    // it. The highest number left is 5, so the new images 1 and 2 become 6 and 7. Pieces that
    // replace nothing, such as INFOTEXT, come out in the stub's language too.
    const std::vector<Resource> expected = {
        make(icon, patch::resourceId(5), 0x409, Bytes{5}),
        make(patch::resourceId(patch::rtBitmap), patch::resourceName("FORM1_IMAGESHOW1_BRUSH_BMP"), 0x409, Bytes{9}),
        make(patch::resourceId(24), patch::resourceId(1), 0x409, Bytes{'m'}),
        make(groupType, patch::resourceName("MAINICON"), 0x409, group({6, 7})),
        make(icon, patch::resourceId(6), 0x409, Bytes{'a'}),
        make(icon, patch::resourceId(7), 0x409, Bytes{'b'}),
        make(patch::resourceId(patch::rtData), patch::resourceName("INFOTEXT"), 0x409, Bytes{'t'}),
    };
    EXPECT_TRUE(sameResources(merged, expected));
}

}  // namespace
