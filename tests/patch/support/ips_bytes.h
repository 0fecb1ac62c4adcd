// Builds IPS streams and containers byte by byte for the tests. It stays independent of the
// engine's writer (patch/ips_writer.h): the reader and the writer are both checked against the
// bytes spelled out here, and tests need streams the writer refuses to make, such as a record at
// 0x454F46 or a stream cut anywhere.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testing_ips {

using Bytes = std::vector<uint8_t>;

// Record heads and bodies, appended to `out`.
void addData(Bytes& out, uint32_t offset, const Bytes& data);
void addRle(Bytes& out, uint32_t offset, uint16_t runLength, uint8_t fill);
void addEnd(Bytes& out);

// "PATCH" + records + "EOF" built from the appended records.
Bytes stream(const Bytes& records);
// `image` bytes followed by four zero bytes and then `patch` (which starts with "PATCH").
Bytes container(const Bytes& image, const Bytes& patch);

Bytes text(const std::string& s);
Bytes filled(size_t n, uint8_t value);

// A temporary file that is removed again; its path is absolute.
class TempFile {
public:
    explicit TempFile(const Bytes& content, const std::string& name = "file.bin");
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return path_; }
    const std::string& directory() const { return directory_; }
    Bytes content() const;

private:
    std::string directory_;
    std::string path_;
};

Bytes readAll(const std::string& path);
void writeAll(const std::string& path, const Bytes& content);

}  // namespace testing_ips
