/*
 * Appends IPS patch bytes to a caller's vector and manages scratch files for the tests. Records
 * are appended one at a time, then stream() puts them between "PATCH" and "EOF", and container()
 * places such a stream behind an image. Offsets, sizes and record order go unchecked, so malformed
 * streams can be built too. TempFile writes its content through writeAll() and reads it back
 * through readAll(), and both throw std::runtime_error on failure.
 */
#include "support/ips_bytes.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace testing_ips {

namespace {
// Big-endian, low 24 bits only: 0x454F46 becomes 45 4F 46, the same three bytes that addEnd()
// writes.
void add3(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
void add2(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
}  // namespace

void addData(Bytes& out, uint32_t offset, const Bytes& data) {
    add3(out, offset);
    // The size field has 16 bits, and 0 there marks a run (see addRle), so a plain data record
    // needs 1 to 65535 bytes.
    add2(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

void addRle(Bytes& out, uint32_t offset, uint16_t runLength, uint8_t fill) {
    add3(out, offset);
    // Offset 0x10, length 5 and fill 0xFF give 00 00 10, 00 00, 00 05, FF.
    add2(out, 0);
    add2(out, runLength);
    out.push_back(fill);
}

void addEnd(Bytes& out) {
    out.push_back('E');
    out.push_back('O');
    out.push_back('F');
}

Bytes stream(const Bytes& records) {
    Bytes out = text("PATCH");
    out.insert(out.end(), records.begin(), records.end());
    addEnd(out);
    return out;
}

Bytes container(const Bytes& image, const Bytes& patch) {
    Bytes out = image;
    out.insert(out.end(), 4, 0);
    out.insert(out.end(), patch.begin(), patch.end());
    return out;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes filled(size_t n, uint8_t value) { return Bytes(n, value); }

TempFile::TempFile(const Bytes& content, const std::string& name) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/patch_test_XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    // mkdtemp has replaced the X's in place, so the pattern is now the real folder name.
    directory_ = pattern;
    path_ = directory_ + "/" + name;
    writeAll(path_, content);
}

TempFile::~TempFile() {
    std::string command = "rm -rf '" + directory_ + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", directory_.c_str());
}

Bytes TempFile::content() const { return readAll(path_); }

Bytes readAll(const std::string& path) {
    // In one read of the file's size: targets of many megabytes are read back often.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("cannot read " + path);
    // Opening with ios::ate leaves the position at the end, so tellg() is the file's size.
    Bytes content(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(content.data()), static_cast<std::streamsize>(content.size()));
    if (!in) throw std::runtime_error("cannot read " + path);
    return content;
}

void writeAll(const std::string& path, const Bytes& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace testing_ips
