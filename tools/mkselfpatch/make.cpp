#include "tools/mkselfpatch/make.h"

#include <string>
#include <utility>
#include <vector>

#include "messages/messages.h"
#include "patch/check_data.h"
#include "patch/crc32.h"
#include "patch/ips.h"
#include "patch/truncation.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/file_identity.h"
#include "platform/hex.h"
#include "platform/path.h"
#include "tools/mkselfpatch/assemble.h"
#include "tools/mkselfpatch/carried_pieces.h"
#include "tools/mkselfpatch/choice.h"
#include "tools/mkselfpatch/encoder.h"
#include "tools/mkselfpatch/files.h"
#include "tools/mkselfpatch/hex_position.h"
#include "tools/mkselfpatch/host.h"
#include "tools/mkselfpatch/icon_piece.h"
#include "tools/mkselfpatch/paths.h"
#include "tools/mkselfpatch/picture_piece.h"
#include "tools/mkselfpatch/pieces.h"
#include "tools/mkselfpatch/stub.h"
#include "tools/mkselfpatch/verify.h"

namespace mkselfpatch {

namespace {

using Bytes = std::vector<uint8_t>;

// Writes one line on the output or the error stream (platform::writeOut or platform::writeError).
void report(void (*write)(const std::string&), const std::string& text) { write("mkselfpatch: " + text + "\n"); }

bool error(const std::string& text) {
    report(platform::writeError, text);
    return false;
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// A file the tool reads: its role in messages, its name and, once read, its bytes.
struct Input {
    const char* role;
    std::string path;
    Bytes bytes;
};

const std::string administratorConsole = messages::runAsAdministratorText("mkselfpatch");

bool read(Input& input) {
    const patch::Status status = readWholeFile(input.path, input.bytes);
    if (status.ok()) return true;
    std::string reason = status.error.reason;
    if (platform::refusedForRights(status.error.code, input.path.c_str()))
        reason += ". Reading it needs administrator rights. " + administratorConsole;
    return error(std::string("cannot read ") + input.role + " " + quoted(input.path) + ": " + reason);
}

bool explainRefusal(const Encoded& encoded, const Input& original, const Input& modified) {
    if (encoded.status == Encoded::Status::Shorter)
        return error("MODIFIED " + quoted(modified.path) + " (" + std::to_string(modified.bytes.size()) +
                     " bytes) is shorter than ORIGINAL " + quoted(original.path) +
                     ", but an IPS patch can cut a file to no more than " +
                     std::to_string(patch::maxTruncation) + " bytes");
    std::string limit = hex(patch::limitEnd - 1) + " (" + std::to_string(patch::limitEnd - 1) + ")";
    if (encoded.unreachable >= original.bytes.size())
        return error("MODIFIED " + quoted(modified.path) + " is " +
                     std::to_string(modified.bytes.size()) +
                     " bytes long, but IPS records can write no further than position " + limit +
                     ", so MODIFIED may be at most " + std::to_string(patch::limitEnd) + " bytes long");
    return error("MODIFIED differs from ORIGINAL at position " + hex(encoded.unreachable) +
                 ", beyond " + limit + ", the highest position IPS records can write");
}

// Checks that `path` is none of the inputs: OUTPUT replaces whatever is at its name.
bool distinct(const std::string& what, const std::string& path, const std::vector<const Input*>& inputs) {
    for (const Input* input : inputs)
        if (platform::sameFile(path.c_str(), input->path.c_str()))
            return error(what + " " + quoted(path) + " is the same file as " + input->role + " " +
                         quoted(input->path) + "; nothing was written");
    return true;
}

bool write(const std::string& what, const std::string& path, const Bytes& bytes) {
    const patch::Status status = writeFileAtomically(path, bytes);
    if (status.ok()) return true;
    std::string advice;
    if (platform::refusedForRights(status.error.code, path.c_str()))
        advice = ". " + messages::needsAdministratorText(path) + " " + administratorConsole;
    return error("cannot write " + what + " " + quoted(path) + ": " + status.error.reason +
                 "; nothing was written there" + advice);
}

// Reads both files and makes the patch that has passed its self-check, in the format asked for.
bool makePatch(Input& original, Input& modified, const Options& options, Chosen& patch) {
    if (!read(original) || !read(modified)) return false;
    if (!choosePatch(original.bytes, modified.bytes, options.format, patch))
        return explainRefusal(patch.ips, original, modified);
    const bool bps = patch.format == Format::Bps;
    if (const patch::Status check = (bps ? verifyBpsPatch : verifyPatch)(patch.bytes, original.bytes, modified.bytes);
        !check.ok())
        return error("the patch failed its self-check (" + check.error.reason + "); nothing was written");
    if (original.bytes == modified.bytes)
        report(platform::writeError, bps ? "warning: ORIGINAL and MODIFIED are identical"
                                         : "warning: ORIGINAL and MODIFIED are identical; the patch has no records");
    return true;
}

// Reads an existing IPS patch and ORIGINAL; MODIFIED is what the patch makes of ORIGINAL, applied
// in memory. A patch that cannot be applied, or that changes nothing, is refused.
bool wrapPatch(Input& ips, Input& original, Input& modified, Chosen& patch) {
    if (!read(ips) || !read(original)) return false;
    patch.format = Format::Ips;
    if (const patch::Status applied = applyInMemory(ips.bytes, original.bytes, modified.bytes, patch.count);
        !applied.ok())
        return error("the IPS patch " + quoted(ips.path) + " does not apply to ORIGINAL " +
                     quoted(original.path) + ": " + applied.error.reason + "; nothing was written");
    if (modified.bytes == original.bytes)
        return error("the IPS patch " + quoted(ips.path) + " changes nothing in ORIGINAL " +
                     quoted(original.path) + ", which may be patched already; nothing was written");
    patch.bytes = ips.bytes;
    return true;
}

patch::FileSum sumOf(const Bytes& bytes) { return {bytes.size(), patch::crc32(0, bytes.data(), bytes.size())}; }

// The CRC-32 of the bytes from the copier header's end on (of none for a file no longer than it).
uint32_t crcAfterHeader(const Bytes& bytes) {
    const size_t skip = bytes.size() < patch::copierHeaderSize ? bytes.size() : patch::copierHeaderSize;
    return patch::crc32(0, bytes.data() + skip, bytes.size() - skip);
}

// Both files' sums, and for a headered ORIGINAL both files' CRC-32s without the header.
patch::CheckData checkDataOf(const Bytes& original, const Bytes& modified) {
    patch::CheckData data{sumOf(original), sumOf(modified), {}};
    if (patch::isHeaderedSize(original.size()))
        data.afterHeader = patch::AfterHeader{crcAfterHeader(original), crcAfterHeader(modified)};
    return data;
}

// Reads and checks the stub and writes the program: the stub with the pieces in its resources,
// then the patch. An IPS patch adds the check data that lets the program tell ORIGINAL from other
// files; a BPS patch carries the CRC-32s of both itself.
bool makeProgram(Input& stub, const Chosen& patch, const Input& original, const Input& modified,
                 std::vector<patch::Resource> pieces, Bytes& program) {
    if (stub.path.empty()) {
        const DefaultStub found = defaultStub();
        stub.path = found.path;
        if (stub.path.empty()) return error("no stub found (looked for " + found.looked + "); name one with --stub");
    }
    if (!read(stub)) return false;
    // With the stub free of the marker and ending in four zero bytes, the first marker of the
    // whole program is the one in front of "PATCH": no earlier one can span the seam.
    std::vector<patch::Resource> resources;
    patch::Status check = checkStub(stub.bytes);
    if (check.ok()) check = readStubResources(stub.bytes, resources);
    if (!check.ok())
        return error("the stub " + quoted(stub.path) + " cannot carry a patch: " + check.error.reason);
    if (patch.format == Format::Ips) pieces.push_back(checkDataPiece(checkDataOf(original.bytes, modified.bytes)));
    check = assembleProgram(stub.bytes, mergePieces(resources, std::move(pieces)), patch.bytes, program);
    if (!check.ok())
        return error("cannot make the program from the stub " + quoted(stub.path) + ": " + check.error.reason);
    return true;
}

// Makes the resources of one piece from its file.
using PieceMaker = patch::Status (*)(const Bytes& file, std::vector<patch::Resource>& pieces);

template <patch::Status (*make)(const Bytes&, patch::Resource&)>
patch::Status onePiece(const Bytes& file, std::vector<patch::Resource>& pieces) {
    patch::Resource piece;
    const patch::Status status = make(file, piece);
    if (status.ok()) pieces.push_back(std::move(piece));
    return status;
}

// Reads the piece's file, if the options name one, and makes its resources.
bool carry(Input& input, PieceMaker make, std::vector<patch::Resource>& pieces) {
    if (input.path.empty()) return true;
    if (!read(input)) return false;
    if (const patch::Status status = make(input.bytes, pieces); !status.ok())
        return error("cannot use " + std::string(input.role) + " " + quoted(input.path) + ": " +
                     status.error.reason + "; nothing was written");
    return true;
}

// A file copied beside OUTPUT, where the program looks for BaseName.txt and BaseName.xm.
struct Companion {
    Input* input;
    std::string destination;
};

bool readCompanion(Input& input, const char* extension, const std::string& output,
                   std::vector<Companion>& companions) {
    if (input.path.empty()) return true;
    if (!read(input)) return false;
    std::string destination = withExtension(output, extension);
    if (destination == output)
        return error("OUTPUT " + quoted(output) + " has the name its copy of " + input.role +
                     " needs; give OUTPUT another extension");
    companions.push_back({&input, destination});
    return true;
}

// Checks that nothing the tool writes replaces one of its inputs.
bool checkDestinations(const std::string& output, const std::vector<Companion>& companions,
                       const std::vector<const Input*>& inputs) {
    if (!distinct("OUTPUT", output, inputs)) return false;
    for (const Companion& c : companions) {
        std::vector<const Input*> others;
        for (const Input* input : inputs)
            if (input != c.input) others.push_back(input);
        if (!distinct(std::string("the copy of ") + c.input->role, c.destination, others)) return false;
    }
    return true;
}

bool run(const Options& options) {
    Input original{"ORIGINAL", options.original, {}};
    Input modified{"MODIFIED", options.modified, {}};
    Input ips{"the IPS patch", options.ips, {}};
    Chosen patch;
    if (!(ips.path.empty() ? makePatch(original, modified, options, patch) : wrapPatch(ips, original, modified, patch)))
        return false;

    // The pieces the program carries, each read and made ready before anything is written.
    Input text{"the information text", options.txt, {}}, music{"the music", options.xm, {}};
    Input picture{"the picture", options.picture, {}}, icon{"the icon", options.icon, {}};
    std::vector<patch::Resource> pieces;
    if (!carry(text, onePiece<textPiece>, pieces) || !carry(music, onePiece<musicPiece>, pieces) ||
        !carry(picture, onePiece<picturePiece>, pieces) || !carry(icon, iconPieces, pieces))
        return false;

    Input stub{"the stub", options.stub, {}};
    Bytes output;
    const bool plain = options.ipsOnly || options.bpsOnly;
    if (plain)
        output = patch.bytes;
    else if (!makeProgram(stub, patch, original, modified, std::move(pieces), output))
        return false;

    Input txt{"the information text", options.txtBeside, {}};
    Input xm{"the music", options.xmBeside, {}};
    std::vector<Companion> companions;
    if (!readCompanion(txt, ".txt", options.output, companions) ||
        !readCompanion(xm, ".xm", options.output, companions))
        return false;
    std::vector<const Input*> inputs{&original, &modified};
    for (const Input* input : {&ips, &stub, &txt, &xm, &text, &music, &picture, &icon})
        if (!input->path.empty()) inputs.push_back(input);
    if (!checkDestinations(options.output, companions, inputs)) return false;

    // Companions first: if one cannot be written, OUTPUT stays as it was.
    for (const Companion& c : companions) {
        // A companion already in place is left as it is.
        if (platform::sameFile(c.input->path.c_str(), c.destination.c_str())) continue;
        if (!write(std::string("the copy of ") + c.input->role, c.destination, c.input->bytes))
            return false;
        report(platform::writeOut, "copied " + quoted(c.input->path) + " to " + quoted(c.destination));
    }
    if (!write("OUTPUT", options.output, output)) return false;

    const bool bps = patch.format == Format::Bps;
    std::string summary = "wrote " + quoted(options.output) + ": ";
    if (!plain) summary += std::to_string(output.size() - patch.bytes.size()) + " bytes of program + ";
    summary += std::to_string(patch.bytes.size()) + (bps ? " bytes of BPS patch, " : " bytes of IPS patch, ") +
               std::to_string(patch.count) + (bps ? " action" : " record") + (patch.count == 1 ? "" : "s");
    report(platform::writeOut, summary);
    // The check data an IPS program carries, as ipsapply --list shows it.
    if (!plain && !bps)
        for (const Input* file : {&original, &modified})
            report(platform::writeOut, std::string("check data: ") + file->role + " " +
                                           std::to_string(file->bytes.size()) + " bytes, CRC-32 " +
                                           platform::hexText(sumOf(file->bytes).crc, 8));
    return true;
}

}  // namespace

int makeSelfPatch(const Options& options) { return run(options) ? 0 : 1; }

}  // namespace mkselfpatch
