// A temporary folder for native tests of files and their names, removed with everything in it.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Owns the folder from constructor to destructor; a copy would remove the same folder twice, so
// copying is deleted.
class TempFolder {
public:
    explicit TempFolder(const char* prefix) {
        std::string pattern = std::string("/tmp/") + prefix + ".XXXXXX";
        // On failure path_ stays empty, which also keeps the destructor from running rm.
        if (mkdtemp(&pattern[0])) path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "cannot make a temporary folder";
    }
    ~TempFolder() {
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const {
        std::FILE* file = std::fopen(path(name).c_str(), "wb");
        // ASSERT leaves only this function; the calling test goes on with a recorded failure.
        ASSERT_NE(file, nullptr) << path(name);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

private:
    std::string path_;
};
