// Writes records into a target file with few system calls: records that land close together are
// gathered in one buffer holding a window of the target, and the window is written at once. The
// gaps between them are first read from the target (read as zero beyond its end, which is what a
// later write there leaves), so the result equals writing each record in turn, overlaps and
// growth included. Only bytes up to the last one a record wrote are written back, so the target
// never grows past what the records reach.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "patch/target.h"
#include "platform/file.h"

namespace patch {

class TargetWriter final : public Target {
public:
    // Errors name `path`, which must outlive the writer. Without memory for its 1 MB buffer the
    // first record fails with notEnoughMemoryText, before anything is written.
    TargetWriter(platform::File& target, const std::string& path);
    Status flush() override;

private:
    Status makeRoom(uint32_t offset, uint32_t length) override;
    Status readAhead(uint32_t until);

    platform::File& target_;
    const std::string& path_;
    std::unique_ptr<uint8_t[]> buffer_;
};

}  // namespace patch
