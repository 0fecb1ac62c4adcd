// The loaded song flattened into bytes without its addresses: two loads give equal snapshots
// exactly when they built the same records (song fields, cells, instruments, sample headers
// and every frame including the guards).
#pragma once
#include <cstdint>
#include <vector>

namespace xmtest {

std::vector<uint8_t> snapshotSong();

}  // namespace xmtest
