// The self copy beside the program, and in the temporary folder where the program's folder
// refuses it (made immutable with chattr +i; the test runs as root).
#include "shell/self_copy.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/file.h"
#include "support/ips_bytes.h"

using namespace testing_ips;

namespace {

std::string shellWord(const std::string& path) { return "'" + path + "'"; }

// Makes a folder refuse new files until the end of the scope.
class Immutable {
public:
    explicit Immutable(const std::string& path) : path_(path) {
        set_ = std::system(("chattr +i " + shellWord(path_)).c_str()) == 0;
    }
    ~Immutable() {
        if (set_ && std::system(("chattr -i " + shellWord(path_)).c_str()) != 0) ADD_FAILURE() << "chattr -i " << path_;
    }
    bool set() const { return set_; }

private:
    std::string path_;
    bool set_ = false;
};

// TMPDIR for the scope.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& folder) {
        if (const char* old = std::getenv("TMPDIR")) old_ = old, had_ = true;
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolder() {
        if (had_)
            setenv("TMPDIR", old_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    std::string old_;
    bool had_ = false;
};

class SelfCopy : public testing::Test {
protected:
    TempFile program{text("the program"), "fix.exe"};
    TempFile other{text("elsewhere"), "other.bin"};
    TemporaryFolder temporary{other.directory()};
    const std::string beside = program.path() + "_backup";
    const std::string inTemporary = other.directory() + "/fix.exe_backup";
};

}  // namespace

TEST_F(SelfCopy, PlacesBesideTheProgramThenInTheTemporaryFolder) {
    SelfCopyPlaces places = SelfCopyPlacesOf(program.path());
    EXPECT_EQ(places.beside, beside);
    EXPECT_EQ(places.temporary, inTemporary);
}

TEST_F(SelfCopy, BesideTheProgram) {
    ASSERT_TRUE(MakeSelfCopy(program.path()));
    EXPECT_EQ(SelfCopyPath(), beside);
    EXPECT_EQ(readAll(beside), text("the program"));
    EXPECT_FALSE(platform::isRegularFile(inTemporary.c_str()));
}

TEST_F(SelfCopy, InTheTemporaryFolderWhereTheProgramsFolderRefusesIt) {
    Immutable locked(program.directory());
    ASSERT_TRUE(locked.set());
    ASSERT_TRUE(MakeSelfCopy(program.path()));
    EXPECT_EQ(SelfCopyPath(), inTemporary);
    EXPECT_EQ(readAll(inTemporary), text("the program"));
    EXPECT_FALSE(platform::isRegularFile(beside.c_str()));
    EXPECT_TRUE(platform::deleteFile(inTemporary.c_str()));
}

// A self copy that cannot be replaced for another reason (here: a folder stands at its name) is
// no reason to look elsewhere; an older self copy may be read there.
TEST_F(SelfCopy, OtherFailuresStayBesideTheProgram) {
    ASSERT_EQ(std::system(("mkdir " + shellWord(beside)).c_str()), 0);
    EXPECT_FALSE(MakeSelfCopy(program.path()));
    EXPECT_EQ(SelfCopyPath(), beside);
    EXPECT_FALSE(platform::isRegularFile(inTemporary.c_str()));
    ASSERT_EQ(std::system(("rmdir " + shellWord(beside)).c_str()), 0);
}

TEST_F(SelfCopy, NowhereWhenTheTemporaryFolderRefusesItToo) {
    Immutable locked(program.directory());
    Immutable alsoLocked(other.directory());
    ASSERT_TRUE(locked.set() && alsoLocked.set());
    EXPECT_FALSE(MakeSelfCopy(program.path()));
    EXPECT_EQ(SelfCopyPath(), beside);
}

// After a self copy in the temporary folder, the next one beside the program is the one in use.
TEST_F(SelfCopy, FollowsWhereItWasMadeLast) {
    {
        Immutable locked(program.directory());
        ASSERT_TRUE(locked.set());
        ASSERT_TRUE(MakeSelfCopy(program.path()));
        EXPECT_EQ(SelfCopyPath(), inTemporary);
    }
    ASSERT_TRUE(MakeSelfCopy(program.path()));
    EXPECT_EQ(SelfCopyPath(), beside);
}
