// The self copy beside the program, under a name of its own where the first is taken, and in the
// temporary folder where the program's folder refuses it (made immutable with chattr +i; the test
// runs as root). Holding it against other programs is the Windows side's (tests/wine-patch).
#include "shell/self_copy.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/file.h"
#include "platform/held_file.h"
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
    void TearDown() override { ReleaseSelfCopy(); }

    static constexpr uint32_t instance = 4242;
    TempFile program{text("the program"), "fix.exe"};
    TempFile other{text("elsewhere"), "other.bin"};
    TemporaryFolder temporary{other.directory()};
    const std::string beside = program.path() + "_backup";
    const std::string inTemporary = other.directory() + "/fix.exe_backup";
};

}  // namespace

TEST_F(SelfCopy, NamesBesideTheProgramThenInTheTemporaryFolder) {
    SelfCopyPlaces places = SelfCopyPlacesOf(program.path());
    EXPECT_EQ(places.beside, beside);
    EXPECT_EQ(places.temporary, inTemporary);
    EXPECT_EQ(places.held, "");
    EXPECT_EQ(SelfCopyNames(program.path(), instance),
              (std::vector<std::string>{beside, beside + "-4242", inTemporary, inTemporary + "-4242"}));
}

// Made beside the program, held until it is let go of, which deletes it.
TEST_F(SelfCopy, BesideTheProgramUntilReleased) {
    EXPECT_EQ(SelfCopyPath(), "");
    ASSERT_TRUE(MakeSelfCopy(program.path(), instance));
    EXPECT_EQ(SelfCopyPath(), beside);
    EXPECT_EQ(SelfCopyPlacesOf(program.path()).held, beside);
    EXPECT_EQ(readAll(beside), text("the program"));
    EXPECT_FALSE(platform::isRegularFile(inTemporary.c_str()));
    ReleaseSelfCopy();
    EXPECT_EQ(SelfCopyPath(), "");
    EXPECT_FALSE(platform::isRegularFile(beside.c_str()));
}

// A new self copy lets go of the one before: one file, under the first name again.
TEST_F(SelfCopy, MadeAgainReplacesItsOwn) {
    ASSERT_TRUE(MakeSelfCopy(program.path(), instance));
    ASSERT_TRUE(MakeSelfCopy(program.path(), instance));
    EXPECT_EQ(SelfCopyPath(), beside);
    EXPECT_FALSE(platform::isRegularFile((beside + "-4242").c_str()));
}

// A file under the first name (another instance's self copy, a file left there) is neither read
// nor replaced: this program's copy gets a name of its own.
TEST_F(SelfCopy, AFileUnderTheFirstNameIsLeftAlone) {
    writeAll(beside, text("another instance's copy"));
    ASSERT_TRUE(MakeSelfCopy(program.path(), instance));
    EXPECT_EQ(SelfCopyPath(), beside + "-4242");
    EXPECT_EQ(readAll(beside + "-4242"), text("the program"));
    ReleaseSelfCopy();
    EXPECT_EQ(readAll(beside), text("another instance's copy"));
    EXPECT_FALSE(platform::isRegularFile((beside + "-4242").c_str()));
    EXPECT_TRUE(platform::deleteFile(beside.c_str()));
}

// Where the program's folder refuses new files: the temporary folder, under the first name there
// or, where that is taken too, under the name of its own.
TEST_F(SelfCopy, InTheTemporaryFolderWhereTheProgramsFolderRefusesIt) {
    Immutable locked(program.directory());
    ASSERT_TRUE(locked.set());
    ASSERT_TRUE(MakeSelfCopy(program.path(), instance));
    EXPECT_EQ(SelfCopyPath(), inTemporary);
    EXPECT_EQ(readAll(inTemporary), text("the program"));
    EXPECT_FALSE(platform::isRegularFile(beside.c_str()));

    platform::HeldFile anotherProgramsCopy;
    ReleaseSelfCopy();
    ASSERT_TRUE(anotherProgramsCopy.create(inTemporary.c_str()));
    ASSERT_TRUE(MakeSelfCopy(program.path(), instance));
    EXPECT_EQ(SelfCopyPath(), inTemporary + "-4242");
    EXPECT_EQ(readAll(inTemporary + "-4242"), text("the program"));
    ReleaseSelfCopy();
    EXPECT_FALSE(platform::isRegularFile((inTemporary + "-4242").c_str()));
}

// A folder under every name: nothing is made, and nothing is held.
TEST_F(SelfCopy, NowhereWhenEveryNameIsTaken) {
    const std::vector<std::string> names = SelfCopyNames(program.path(), instance);
    for (const std::string& name : names) ASSERT_EQ(std::system(("mkdir " + shellWord(name)).c_str()), 0);
    EXPECT_FALSE(MakeSelfCopy(program.path(), instance));
    EXPECT_EQ(SelfCopyPath(), "");
    for (const std::string& name : names) ASSERT_EQ(std::system(("rmdir " + shellWord(name)).c_str()), 0);
}

TEST_F(SelfCopy, NowhereWhenTheTemporaryFolderRefusesItToo) {
    Immutable locked(program.directory());
    Immutable alsoLocked(other.directory());
    ASSERT_TRUE(locked.set() && alsoLocked.set());
    EXPECT_FALSE(MakeSelfCopy(program.path(), instance));
    EXPECT_EQ(SelfCopyPath(), "");
}
