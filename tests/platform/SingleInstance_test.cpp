// Real processes claiming one single-instance name, each a probe process.
#include "tests/support/ChildProcess.h"
#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each test gets its own TempEnvironment. Probes started through ChildProcess inherit it, so their
// lock and socket live in that test's folders and never meet another test's.
class SingleInstanceTest : public ::testing::Test {
protected:
    // The caller owns the returned process; wrapping it in unique_ptr kills the probe when the
    // test ends. The default name "holder" is also the socket name that the unanswered test
    // removes.
    static ChildProcess* Start(const char* name = "holder") {
        return new ChildProcess(QStringLiteral(SINGLE_INSTANCE_PROBE), {QString::fromLatin1(name)});
    }

    TempEnvironment m_environment;
};

TEST_F(SingleInstanceTest, ALaterStartAsksTheFirstToComeForwardAndEnds) {
    std::unique_ptr<ChildProcess> first(Start());
    ASSERT_EQ(first->ReadLine(), "first");
    // Two later starts in turn show that the first keeps answering after a raise. Each one prints
    // "second asked", exits with 0, and makes the first print one more "raised".
    for (int start = 0; start < 2; ++start) {
        std::unique_ptr<ChildProcess> second(Start());
        EXPECT_EQ(second->ReadLine(), "second asked");
        EXPECT_EQ(second->WaitForExit(), 0);
        EXPECT_EQ(first->ReadLine(), "raised");
    }
    EXPECT_TRUE(first->IsRunning());
    // Another name is another program.
    std::unique_ptr<ChildProcess> other(Start("designer"));
    EXPECT_EQ(other->ReadLine(), "first");
}

TEST_F(SingleInstanceTest, TheLockIsFreeAgainOnceTheFirstIsKilled) {
    std::unique_ptr<ChildProcess> first(Start());
    ASSERT_EQ(first->ReadLine(), "first");
    // Kill sends SIGKILL, so the first instance cannot remove its socket file before it ends.
    first->Kill();
    // Its socket is still in the folder; the next first instance replaces it.
    std::unique_ptr<ChildProcess> next(Start());
    ASSERT_EQ(next->ReadLine(), "first");
    std::unique_ptr<ChildProcess> third(Start());
    EXPECT_EQ(third->ReadLine(), "second asked");
    EXPECT_EQ(next->ReadLine(), "raised");
}

TEST_F(SingleInstanceTest, AFirstThatDoesNotAnswerLetsTheSecondEndAnyway) {
    std::unique_ptr<ChildProcess> first(Start());
    ASSERT_EQ(first->ReadLine(), "first");
    // After the socket file is removed, the first still holds the lock but cannot be reached. The
    // next start therefore still becomes the second and finds no one to answer.
    std::filesystem::remove(m_environment.RuntimeDir() / "Quillon" / "holder.socket");
    std::unique_ptr<ChildProcess> second(Start());
    EXPECT_EQ(second->ReadLine(), "second unanswered");
    EXPECT_EQ(second->WaitForExit(), 0);
}

TEST_F(SingleInstanceTest, AnUnsafeRuntimeFolderIsRefusedWithItsReason) {
    const std::filesystem::path folder = m_environment.Root() / "open";
    std::filesystem::create_directory(folder);
    // perms::all gives the folder mode 0777, which lets other users into it.
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    m_environment.Set("QUILLON_RUNTIME_DIR", folder.string());
    std::unique_ptr<ChildProcess> probe(Start());
    const std::string line = probe->ReadLine();
    // rfind with position 0 matches only at the start, so this checks that the line begins with
    // "refused " followed by the folder path.
    EXPECT_EQ(line.rfind("refused " + folder.string(), 0), 0u) << line;
    EXPECT_NE(line.find("open to other users"), std::string::npos) << line;
    EXPECT_EQ(probe->WaitForExit(), 1);
}

}  // namespace
