#include "patch/backup_path.h"

namespace patch {

std::string backupPathOf(const std::string& path) { return path + "_backup"; }

}  // namespace patch
