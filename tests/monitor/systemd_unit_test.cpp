// The polling service as the package installs it: systemd's own checker on
// the unit, and the user it runs as.
#include <gtest/gtest.h>

#include <regex>

#include "tests/monitor/external_tool.h"
#include "tests/support/temp_folder.h"

namespace vantrel {
namespace {

using testing_support::RunTool;
using testing_support::ToolInstalled;

const std::string kPackaging = IXEN_PACKAGING_DIR;

// The installed unit names /usr/bin/vantrel-cli; here it is checked against the
// program just built, which systemd-analyze wants to find executable.
TEST(PollingService, SystemdAnalyzeVerifyPassesWithoutAWord) {
    if (!ToolInstalled("systemd-analyze")) GTEST_SKIP() << "systemd-analyze is not installed (Debian package systemd)";
    ixen_testing::TempFolder folder;
    const std::string unit = ixen_testing::ReadBytes(kPackaging + "/ixen-poll@.service");
    ASSERT_NE(unit.find("ExecStart=/usr/bin/vantrel-cli "), std::string::npos);
    const std::string built = std::regex_replace(unit, std::regex("/usr/bin/vantrel-cli"), VANTREL_CLI_PATH);
    const std::string path = folder.Write("ixen-poll@.service", built);
    const auto verify = RunTool("systemd-analyze verify " + path);
    ASSERT_TRUE(verify.has_value());
    EXPECT_EQ(verify->status, 0) << verify->output;
    EXPECT_EQ(verify->output, "");  // unknown keys are only warned about
}

TEST(PollingService, ItsUserIsCreatedInTheDialoutGroup) {
    if (!ToolInstalled("systemd-sysusers")) {
        GTEST_SKIP() << "systemd-sysusers is not installed (Debian package systemd)";
    }
    ixen_testing::TempFolder root;
    std::filesystem::create_directory(root.Path() / "etc");
    root.Write("etc/passwd", "root:x:0:0:root:/root:/bin/bash\n");
    root.Write("etc/group", "root:x:0:\ndialout:x:20:\n");
    const auto run =
        RunTool("systemd-sysusers --root=" + root.Path().string() + " " + kPackaging + "/ixen-sysusers.conf");
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->status, 0) << run->output;
    EXPECT_TRUE(std::regex_search(ixen_testing::ReadBytes(root.File("etc/passwd")),
                                  std::regex("^ixen:x:\\d+:\\d+:[^:]*:[^:]*:/usr/sbin/nologin$",
                                             std::regex::multiline)));
    EXPECT_NE(ixen_testing::ReadBytes(root.File("etc/group")).find("dialout:x:20:ixen\n"), std::string::npos);
}

}  // namespace
}  // namespace vantrel
