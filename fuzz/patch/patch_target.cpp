// The fuzz entry point for the record reader and the apply path: the input is a byte that shapes
// the target and the streams, then an IPS record stream (the bytes after "PATCH"). Streams made
// from it are read and applied three ways, each checked record by record and byte by byte against
// the model of the format (tests/patch/model.h):
//   1. the input's stream in memory exactly as given, so that every record is decoded near the end
//      of the bytes, and reaches as far as its offsets say;
//   2. its records moved close together (their offsets modulo a power of two that the first byte
//      chooses, so that they overlap, touch and leave small gaps), in memory, followed by 64 KB of
//      zero bytes, so that they are decoded where a whole longest record still follows (a stream
//      without "EOF" goes on into them as empty runs);
//   3. the same records through the engine's step on files, as "Patch!" runs it, behind 256 KB of
//      records, so that the file reader reads on and the writes read the file again, into a
//      target file whose stretches and gaps the moved records exercise, with the record table as
//      the sink.
// A stream that reaches "EOF" must apply as the model says (on files, cut to the truncation size
// that may follow "EOF"); any other must fail as cut, with the target untouched. A mismatch ends the process with the reason.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_folder.h"
#include "model.h"
#include "patch/apply.h"
#include "patch/check_data.h"
#include "patch/engine.h"
#include "patch/record_table.h"
#include "patch/target.h"
#include "support/ips_bytes.h"

using namespace testing_ips;

namespace {

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "patch fuzz: %s\n", what);
    std::abort();
}

// The record table keeps no fill byte: `withFill` false leaves it out.
bool sameRecord(const patch::Record& r, const ModelRecord& m, bool withFill = true) {
    if (r.offset != m.offset || r.isRle() != m.rle) return false;
    return m.rle ? r.runLength == m.run && (!withFill || r.fill == m.fill) : r.size == m.data.size();
}

// Checks each record it is told about against the model's, in order.
struct ModelCheck final : patch::RecordSink {
    const std::vector<ModelRecord>& expected;
    size_t seen = 0;
    explicit ModelCheck(const std::vector<ModelRecord>& e) : expected(e) {}
    bool record(uint32_t number, const patch::Record& r) override {
        require(number == seen + 1, "records numbered out of order");
        require(seen < expected.size() && sameRecord(r, expected[seen]), "a record unlike the model's");
        ++seen;
        return true;
    }
};

const char cutReason[] = "The file ends in the middle of the patch";

// Applies `stream` from memory to `original` and checks the outcome against the model.
void inMemory(const Bytes& stream, const Bytes& original) {
    const ModelStream model = decodeModel(stream.data(), stream.size());
    patch::RecordReader reader(stream.data(), stream.size());
    Bytes target = original;
    patch::MemoryTarget into(target);
    ModelCheck check(model.records);
    const patch::Status status = patch::applyRecords(reader, into, &check);
    require(check.seen == model.records.size(), "the sink missed records");
    if (model.complete) {
        require(status.ok(), "a complete stream refused");
        require(reader.position() == model.end, "the reader did not stop right after \"EOF\"");
        require(target == applyModel(original, model.records), "the target differs from the model's");
    } else {
        require(!status.ok() && status.error.reason == cutReason, "a cut stream not refused as cut");
        require(target == original, "a cut stream changed the target");
    }
}

// The bytes that the records leading the input's in the third way write, made once.
const Bytes& leadBytes() {
    static const Bytes bytes = [] {
        Bytes made(0xFFFF);
        for (size_t i = 0; i < made.size(); ++i) made[i] = static_cast<uint8_t>(i * 7 + i / 251);
        return made;
    }();
    return bytes;
}

void throughTheEngine(const Bytes& stream, const Bytes& original, uint8_t shape) {
    // A folder of its own for the files of the third way.
    static FuzzFolder folder("patch_fuzz");
    // About as much stream as the reader's window holds, so that it reads on and the writes read
    // the file again from the start; where the input's records lie in the window varies. Five data
    // records at offset 0, each a beginning of leadBytes() and the last the longest, so that they
    // leave that beginning of it, whatever the (shorter) original was.
    const size_t lead = (size_t{1} << 18) - 64 + shape % 128;
    const size_t size = (lead - 5 * 5) / 5;
    const size_t lastSize = lead - 5 * 5 - 4 * size;
    Bytes whole = text("PATCH");
    std::vector<patch::Record> leading;
    for (size_t i = 0; i < 5; ++i) {
        const size_t n = i < 4 ? size : lastSize;
        addData(whole, 0, Bytes(leadBytes().begin(), leadBytes().begin() + static_cast<long>(n)));
        leading.push_back({0, static_cast<uint16_t>(n), 0, 0});
    }
    const Bytes afterLead(leadBytes().begin(), leadBytes().begin() + static_cast<long>(lastSize));
    whole.insert(whole.end(), stream.begin(), stream.end());
    // The input's records follow the leading ones, which end where a record begins.
    const ModelStream model = decodeModel(stream.data(), stream.size());

    writeAll(folder.container, container(Bytes(100, 0x90), whole));
    writeAll(folder.target, original);
    patch::RecordTable table;
    const patch::Status status = patch::applyPatch(folder.container, folder.target, &table);
    const Bytes target = readAll(folder.target);
    require(table.size() == leading.size() + model.records.size(), "the table holds other records than the model");
    for (size_t i = 0; i < leading.size(); ++i) {
        const patch::Record r = table.recordAt(i);
        require(!r.isRle() && r.offset == 0 && r.size == leading[i].size, "a table row unlike its leading record");
    }
    for (size_t i = 0; i < model.records.size(); ++i)
        require(sameRecord(table.recordAt(leading.size() + i), model.records[i], false),
                "a table row unlike the model's record");
    if (model.complete) {
        require(status.ok(), "a complete patch refused");
        Bytes expected = applyModel(afterLead, model.records);
        // Exactly three bytes after "EOF" (or three and then a check data block) are the size the
        // file is cut to.
        const size_t after = stream.size() - model.end;
        patch::CheckData check;
        if (after == 3 || (after > 3 && patch::decodeCheckData(stream.data() + model.end + 3, after - 3, check))) {
            const uint8_t* given = stream.data() + model.end;
            const size_t cut = size_t{given[0]} << 16 | size_t{given[1]} << 8 | given[2];
            if (expected.size() > cut) expected.resize(cut);
        }
        require(target == expected, "the target file differs from the model's");
    } else {
        require(!status.ok() && status.error.reason == cutReason && status.error.path == folder.container,
                "a cut patch not refused as cut");
        require(target == original, "a cut patch changed the target file");
    }
}

// The stream's whole records at offsets modulo `span`, then what followed them (its "EOF", or the
// bytes of the record it was cut in).
Bytes movedClose(const Bytes& stream, uint32_t span) {
    const ModelStream model = decodeModel(stream.data(), stream.size());
    std::vector<ModelRecord> records = model.records;
    for (ModelRecord& r : records) r.offset %= span;
    Bytes out = encode(records);
    out.insert(out.end(), stream.begin() + static_cast<long>(model.end - (model.complete ? 3 : 0)), stream.end());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t shape = data[0];
    const Bytes stream(data + 1, data + size);
    Bytes original((shape * 37u) % 3001);
    for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<uint8_t>(shape + i * 13);

    inMemory(stream, original);
    const Bytes close = movedClose(stream, uint32_t{1} << (8 + shape % 14));
    Bytes padded = close;
    padded.insert(padded.end(), patch::longestRecord, 0);
    inMemory(padded, original);
    throughTheEngine(close, original, shape);
    return 0;
}
