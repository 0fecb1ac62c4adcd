// The question for administrator rights after a failed engine step, with stand-ins for the
// system's rights, the user's answer and the restart. The refusal itself is real: the engine run
// by a user whom the target's permissions refuse.
#include "shell/elevation.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "patch/engine.h"
#include "platform/file.h"
#include "support/ips_bytes.h"

using namespace testing_ips;

namespace {

// What the stand-ins are told to answer, and what they were asked.
struct World {
    platform::AdministratorRights rights{false, true};
    bool yes = true;
    platform::Start start = platform::Start::Started;
    std::string failure;

    std::vector<std::string> questions, told, restarts;
};
World world;

const ElevationServices standIns = {
    [] { return world.rights; },
    [](const std::string& question) {
        world.questions.push_back(question);
        return world.yes;
    },
    [](const std::string& message) { world.told.push_back(message); },
    [](const std::string& parameters, std::string& reason) {
        world.restarts.push_back(parameters);
        reason = world.failure;
        return world.start;
    },
};

const platform::ProcessId self{4321, 987654321};

// checkPatchAndTarget on `target` as a user who may read the folder but not write the target: the
// status the engine returns, sent back from a child process (which, when the test runs as root,
// becomes nobody, since root is refused nothing).
patch::Status listedWithoutRights(const std::string& container, const std::string& target) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        patch::Status status = patch::checkPatchAndTarget(container, target, nullptr);
        int head[3] = {static_cast<int>(status.kind), static_cast<int>(status.error.action), status.error.code};
        const std::string& path = status.error.path;
        bool sent = write(channel[1], head, sizeof head) == static_cast<ssize_t>(sizeof head) &&
                    write(channel[1], path.data(), path.size()) == static_cast<ssize_t>(path.size());
        _exit(sent ? 0 : 3);
    }
    close(channel[1]);
    int head[3] = {};
    std::string path;
    bool got = read(channel[0], head, sizeof head) == static_cast<ssize_t>(sizeof head);
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) path.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int outcome = 0;
    waitpid(child, &outcome, 0);
    EXPECT_TRUE(got && WIFEXITED(outcome) && WEXITSTATUS(outcome) == 0) << "the child could not run the engine";
    patch::Status status;
    status.kind = static_cast<patch::Status::Kind>(head[0]);
    status.error = {static_cast<patch::FileAction>(head[1]), path, platform::errorText(head[2]), head[2]};
    return status;
}

class Elevation : public testing::Test {
protected:
    void SetUp() override { world = World(); }

    // A patch program and a target that its user may not write, in folders that user may enter.
    TempFile program{container(Bytes(64, 0x90), stream({})), "fix.exe_backup"};
    TempFile target{text("data"), "data.bin"};
    void refuseTarget() {
        ASSERT_EQ(chmod(program.directory().c_str(), 0755), 0);
        ASSERT_EQ(chmod(program.path().c_str(), 0666), 0);
        ASSERT_EQ(chmod(target.directory().c_str(), 0755), 0);
        ASSERT_EQ(chmod(target.path().c_str(), 0444), 0);
    }
};

}  // namespace

TEST_F(Elevation, YesRestartsForTheTargetAfterThisProcess) {
    refuseTarget();
    patch::Status status = listedWithoutRights(program.path(), target.path());
    ASSERT_EQ(status.error.code, EACCES) << status.error.reason;

    EXPECT_EQ(OfferElevation(status, target.path(), false, self, standIns), ElevationOffer::Restarted);
    EXPECT_EQ(world.questions, std::vector<std::string>{target.path() +
                                                        " cannot be changed without administrator rights. "
                                                        "Start the patch again as administrator?"});
    EXPECT_EQ(world.restarts, std::vector<std::string>{"--after=4321:987654321 \"" + target.path() + "\""});
    EXPECT_TRUE(world.told.empty());
}

TEST_F(Elevation, NoOrARefusedPromptEndsTheHandler) {
    refuseTarget();
    patch::Status status = listedWithoutRights(program.path(), target.path());
    world.yes = false;
    EXPECT_EQ(OfferElevation(status, target.path(), false, self, standIns), ElevationOffer::Declined);
    EXPECT_TRUE(world.restarts.empty());

    world = World();
    world.start = platform::Start::Declined;
    EXPECT_EQ(OfferElevation(status, target.path(), false, self, standIns), ElevationOffer::Declined);
    EXPECT_EQ(world.restarts.size(), 1u);
    EXPECT_TRUE(world.told.empty());
}

TEST_F(Elevation, AFailedStartIsToldWithItsReason) {
    refuseTarget();
    patch::Status status = listedWithoutRights(program.path(), target.path());
    world.start = platform::Start::Failed;
    world.failure = "The system cannot find the file specified";
    EXPECT_EQ(OfferElevation(status, target.path(), false, self, standIns), ElevationOffer::Declined);
    EXPECT_EQ(world.told, std::vector<std::string>{
                              "The patch could not be started again as administrator: The system cannot find the file specified."});
}

// The error alone, without a question: the program has the rights already, the system cannot
// give them, or this program is the one that the restart started.
TEST_F(Elevation, NoQuestionWhereRightsCannotHelp) {
    refuseTarget();
    patch::Status status = listedWithoutRights(program.path(), target.path());
    const struct {
        platform::AdministratorRights rights;
        bool restarted;
    } cases[] = {{{true, true}, false}, {{false, false}, false}, {{false, true}, true}};
    for (const auto& c : cases) {
        world = World();
        world.rights = c.rights;
        EXPECT_EQ(OfferElevation(status, target.path(), c.restarted, self, standIns), ElevationOffer::NotMade);
        EXPECT_TRUE(world.questions.empty());
        EXPECT_TRUE(world.restarts.empty());
    }
}

// Only a refused open of the target: other failures, and other files, are errors as before.
TEST_F(Elevation, OnlyTheTargetsRefusedOpen) {
    const std::string path = target.path();
    patch::Status wrongHeader;
    wrongHeader.kind = patch::Status::Kind::WrongHeader;
    const patch::Status cases[] = {
        {},
        wrongHeader,
        {patch::Status::Kind::FileError, {patch::FileAction::Open, path, "No such file or directory", ENOENT}},
        {patch::Status::Kind::FileError, {patch::FileAction::Open, path, "Operation not permitted", EPERM}},
        {patch::Status::Kind::FileError, {patch::FileAction::Write, path, "Permission denied", EACCES}},
        {patch::Status::Kind::FileError, {patch::FileAction::Open, program.path(), "Permission denied", EACCES}},
    };
    for (const patch::Status& status : cases) {
        EXPECT_EQ(OfferElevation(status, path, false, self, standIns), ElevationOffer::NotMade) << status.error.reason;
    }
    EXPECT_TRUE(world.questions.empty());
}
