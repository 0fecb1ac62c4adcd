/*
 * Walks the folder's entries and asks the system for the status of each, relative to the open
 * folder.
 */
#include "platform/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

namespace platform {

bool listFiles(const std::string& folder, std::vector<FolderFile>& files) {
    files.clear();
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()),
                                                 closedir);
    if (!dir) return false;
    while (const dirent* entry = readdir(dir.get())) {
        struct stat st;
        // Flag 0 follows symbolic links, so a link to a file is listed with its target's size; an
        // entry without a status is skipped.
        if (fstatat(dirfd(dir.get()), entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        files.push_back({entry->d_name, uint64_t(st.st_size)});
    }
    return true;
}

}  // namespace platform
