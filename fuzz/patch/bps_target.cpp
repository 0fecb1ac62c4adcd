// The fuzz entry point for reading and applying BPS patches: the input is a byte that shapes the
// source and the patch, then the bytes of the actions. The patch made from them has the source's
// size and CRC-32, and a target size and CRC-32 that the model (tests/patch/support/bps_model.h)
// gives where it finds the actions sound, or that the shape byte chooses otherwise; the shape may
// also shift the target size by one or damage the patch's own CRC-32. The patch is then
//   1. applied in memory,
//   2. listed with the action table, each row against the model's action,
//   3. applied to a target file through the temporary file, behind a container image,
// and each must succeed exactly where the model says it is sound, with the model's result;
// otherwise the target file must be unchanged and no temporary file left. A mismatch ends the
// process with the reason.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "fuzz_folder.h"
#include "patch/action_table.h"
#include "patch/bps_engine.h"
#include "patch/bps_memory.h"
#include "patch/replacement.h"
#include "platform/hex.h"
#include "support/bps_model.h"
#include "support/ips_bytes.h"

using namespace testing_bps;

namespace {

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "bps fuzz: %s\n", what);
    std::abort();
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t shape = data[0];
    const Bytes actionBytes(data + 1, data + size);
    Bytes source((shape * 29u) % 700);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(shape + i * 11 + i / 7);

    const std::optional<std::vector<Action>> actions = decodeActions(actionBytes);
    const uint64_t chosenSize = 1 + shape % 64 * 17;
    std::optional<Bytes> model;
    if (actions) model = applyModel(source, *actions, 4096);
    uint64_t targetSize = model ? model->size() : chosenSize;
    const int twist = shape >> 6;  // 0, 1: as made; 2: one byte longer; 3: a damaged patch CRC-32
    if (twist == 2) ++targetSize;
    Bytes patchBytes =
        testing_bps::patchBytes(source.size(), targetSize, actionBytes, zlibCrc(source), model ? zlibCrc(*model) : 0);
    if (twist == 3) patchBytes.back() ^= 0x5A;
    const bool sound = model && twist < 2;

    // 1. In memory.
    Bytes target;
    const patch::Status memory =
        patch::applyBpsInMemory(source.data(), source.size(), patchBytes.data(), patchBytes.size(), "fix.bps", target);
    require(memory.ok() == sound, sound ? "a sound patch refused in memory" : "an unsound patch applied in memory");
    if (sound) require(target == *model, "the result in memory differs from the model's");

    // 2. Listed: one row per action, each starting where the model's does.
    patch::BpsInput input(patchBytes.data(), patchBytes.size(), "fix.bps");
    patch::ActionTable table;
    patch::BpsHeader header;
    const patch::Status listed = patch::checkBps(input, &table, header);
    require(listed.ok() == sound, "the listing disagrees with the model");
    if (listed.ok()) {
        require(table.size() == actions->size(), "the table holds another count of rows");
        uint64_t at = 0;
        for (size_t i = 0; i < actions->size(); ++i) {
            require(table.row(i).offset == platform::hexText(at), "a row starts elsewhere than the model's action");
            at += (*actions)[i].length;
        }
    }

    // 3. Through a container and a target file.
    static FuzzFolder folder("bps_fuzz");
    testing_ips::writeAll(folder.container, testing_ips::container(Bytes(100, 0x90), patchBytes));
    testing_ips::writeAll(folder.target, source);
    const patch::Status applied = patch::applyBpsPatch(folder.container, folder.target, std::string(), nullptr);
    const Bytes file = testing_ips::readAll(folder.target);
    require(applied.ok() == sound, sound ? "a sound patch refused on files" : "an unsound patch applied on files");
    require(file == (sound ? *model : source),
            sound ? "the target file differs from the model's" : "a refused patch changed the target");
    require(!exists(patch::temporaryPathOf(folder.target)), "a temporary file was left");
    return 0;
}
