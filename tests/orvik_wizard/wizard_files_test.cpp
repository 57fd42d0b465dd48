/*
 * Unit tests for the free functions behind the wizard's file handling: splitting a folder from a
 * path, saving and loading profiles, finding the definition file and choosing the scratch folder.
 * The save and load tests share the memory map from TwoWords, which holds one location computed
 * from an expression and one fixed value. They check both the files written and the messages left
 * with a ScriptedPrompter. The definition-file tests move the process's current folder with
 * CurrentFolder, since the lookup depends on it.
 */
#include "orvik/wizard/window/wizard_files.h"

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "scripted_prompter.h"
#include "temp_folder.h"

namespace orvik {
namespace {

TEST(FolderOf, IsTheTextBeforeTheLastSeparator) {
    EXPECT_EQ(FolderOf("/home/user/profiles/a.psd"), "/home/user/profiles");
    EXPECT_EQ(FolderOf("a.psd"), "a.psd");
    EXPECT_EQ(FolderOf("/a.psd"), "");
    // Only the last '/' splits: a name without one comes back whole, and a path whose only '/' is
    // its first character yields an empty folder.
    EXPECT_EQ(FolderOf(""), "");
}

// Two two-byte words: w0 is computed from the expression Rate*2 and w1 holds the fixed value 4660,
// so a save with Rate 21 stores 42 in w0.
TMemMap TwoWords() {
    TMemMap memory;
    memory["w0"].address = "0x00";
    memory["w0"].length = 2;
    memory["w0"].expression = "Rate*2";
    memory["w1"].address = "0x02";
    memory["w1"].length = 2;
    memory["w1"].value = "4660";
    return memory;
}

TEST(SaveProfiles, WritesTheLocationAndWorkingPsd) {
    test::TempFolder folder;
    test::ScriptedPrompter prompter;
    TMemMap memory = TwoWords();
    TValMap values;
    values["Rate"].value = "21";

    // An empty return means success; the image goes to the given location and the same bytes to
    // working.psd in the folder passed as the fourth argument.
    EXPECT_EQ(SaveProfiles(memory, values, folder.File("out.psd"), folder.Path().string(), prompter), "");

    const std::string written = test::ReadWholeFile(folder.File("out.psd"));
    EXPECT_EQ(written, ":0200000400F00A\r\n:044200002A0034124A\r\n:00000001FF\r\n");
    EXPECT_EQ(test::ReadWholeFile(folder.File("working.psd")), written);
    EXPECT_TRUE(prompter.messages.empty());
}

// A file that cannot be written is named with the system's reason; the
// others are still written. Without a location only working.psd is written.
TEST(SaveProfiles, SaysWhichFileCouldNotBeWrittenAndWhy) {
    test::TempFolder folder;
    test::ScriptedPrompter prompter;
    TMemMap memory = TwoWords();
    TValMap values;
    values["Rate"].value = "1";
    folder.Write("a.psd", "");

    // Each failure returns "Cannot write", the path and the system's error text; a failing
    // location does not stop working.psd being written, as the exists check below shows.
    EXPECT_EQ(SaveProfiles(memory, values, folder.File("missing/out.psd"), folder.Path().string(), prompter),
              "Cannot write " + folder.File("missing/out.psd") + ": No such file or directory");
    // a.psd is a plain file, so a path that runs through it fails with "Not a directory".
    EXPECT_EQ(SaveProfiles(memory, values, folder.File("a.psd/b.psd"), folder.Path().string(), prompter),
              "Cannot write " + folder.File("a.psd/b.psd") + ": Not a directory");
    EXPECT_TRUE(std::filesystem::exists(folder.File("working.psd")));
    // With an empty location only working.psd is attempted, so a missing scratch folder makes the
    // error name that file.
    EXPECT_EQ(SaveProfiles(memory, values, "", folder.File("missing"), prompter),
              "Cannot write " + folder.File("missing/working.psd") + ": No such file or directory");
    EXPECT_EQ(SaveProfiles(memory, values, "", folder.Path().string(), prompter), "");
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(SaveProfiles, ReportsAnEvaluationFailureAndStillWrites) {
    test::TempFolder folder;
    test::ScriptedPrompter prompter;
    TMemMap memory = TwoWords();

    // With no values at all, evaluating Rate*2 fails and the missing variable is named under
    // "Evaluation Error:", yet both files are still written.
    SaveProfiles(memory, {}, folder.File("out.psd"), folder.Path().string(), prompter);

    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Evaluation Error:");
    EXPECT_EQ(prompter.messages[0].text, "Variable Rate not found.");
    EXPECT_TRUE(std::filesystem::exists(folder.File("out.psd")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("working.psd")));
}

TEST(LoadProfile, RecomputesTheValuesOnlyAfterARead) {
    test::TempFolder folder;
    test::ScriptedPrompter prompter;
    TMemMap memory = TwoWords();
    TValMap values;
    values["Rate"] = {"w0/2", "0", {}};
    ProfileReader reader;

    const std::string good = folder.Write("good.psd", ":0200000400F00A\r\n:044200002A0034124A\r\n:00000001FF\r\n");
    // Rate's expression w0/2 undoes w0 = Rate*2: the good file carries 42 in w0, so a successful
    // load sets Rate back to 21.
    EXPECT_TRUE(LoadProfile(reader, good, memory, values, prompter).Ok());
    EXPECT_EQ(values["Rate"].value, "21");

    values["Rate"].value = "5";
    const std::string bad = folder.Write("bad.psd", ":0200000400F00A\r\n:044200002A0034124B\r\n:00000001FF\r\n");
    // A wrong checksum returns kReadChecksumMismatch and leaves Rate at 5, so values change only
    // after a complete read.
    const ProfileReadResult result = LoadProfile(reader, bad, memory, values, prompter);
    EXPECT_EQ(result.code, kReadChecksumMismatch);
    EXPECT_EQ(values["Rate"].value, "5");
}

// A file that stops short would load as zeros; it is refused with what it lacks.
TEST(LoadProfile, RefusesAProfileThatLacksRecords) {
    test::TempFolder folder;
    test::ScriptedPrompter prompter;
    TMemMap memory = TwoWords();
    memory["w40"] = {};
    memory["w40"].address = "0x40";
    memory["w40"].length = 2;
    TValMap values;
    values["Rate"] = {"w0/2", "5", {}};
    ProfileReader reader;

    // Adding w40 makes the map need a second 16-byte block. The empty file lacks both blocks and
    // gets the plural "records"; the second text carries the block at 0x00 but not the one at
    // 0x40, so only 0x40 to 0x4F is named. Rate keeps 5 in both cases.
    for (const std::string& text : {std::string(), std::string(":0200000400F00A\r\n:044200002A0034124A\r\n")}) {
        const std::string path = folder.Write("short.psd", text);
        const ProfileReadResult result = LoadProfile(reader, path, memory, values, prompter);
        EXPECT_EQ(result.code, kReadRecordsMissing);
        EXPECT_EQ(values["Rate"].value, "5");
        const std::string missing = text.empty() ? "s of offsets 0x00 to 0x0F, 0x40 to 0x4F" : " of offsets 0x40 to 0x4F";
        EXPECT_EQ(result.detail, path + " lacks the data record" + missing + ", so it was not loaded.");
    }
}

TEST(LoadedMessage, NamesTheFile) { EXPECT_EQ(LoadedMessage("/tmp/a.psd"), "Loaded: /tmp/a.psd"); }

// The current folder is the process's; each test restores it.
class CurrentFolder {
public:
    // Switches to folder and remembers the previous one; the destructor switches back, so a failed
    // assertion, which returns from the test, still restores it.
    explicit CurrentFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

TEST(FindDefinitionFile, PrefersTheCurrentFolderThenTheProgramFolder) {
    test::TempFolder work;
    test::TempFolder program;
    const std::string installed = program.Write("profile.xml", "<profile-wizard/>");
    CurrentFolder inWork(work.Path());

    EXPECT_EQ(FindDefinitionFile(program.Path().string()), installed);
    work.Write("profile.xml", "<profile-wizard/>");
    // With profile.xml only in the program folder its full path is returned; once the current
    // folder has one, the relative name "profile.xml" wins.
    EXPECT_EQ(FindDefinitionFile(program.Path().string()), "profile.xml");
}

TEST(FindDefinitionFile, FallsBackToTheSharedFolderOfAnInstalledWizard) {
    test::TempFolder work;
    test::TempFolder root;
    std::filesystem::create_directories(root.Path() / "bin");
    std::filesystem::create_directories(root.Path() / "share/orvik");
    const std::string shared = root.Write("share/orvik/profile.xml", "<profile-wizard/>");
    CurrentFolder inWork(work.Path());
    // For a program folder named bin the fallback is the sibling share/orvik folder, but a file
    // beside the program still takes precedence.
    EXPECT_EQ(FindDefinitionFile((root.Path() / "bin").string()), shared);
    const std::string beside = root.Write("bin/profile.xml", "<profile-wizard/>");
    EXPECT_EQ(FindDefinitionFile((root.Path() / "bin").string()), beside);
}

TEST(ScratchFolder, IsTheProgramFolderWhenWritableElseOneUnderHome) {
    test::TempFolder program;
    test::TempFolder home;
    EXPECT_EQ(ScratchFolder(program.Path().string(), home.Path().string()), program.Path().string());
    EXPECT_EQ(WorkingProfilePath(program.Path().string()), (program.Path() / "working.psd").string());

    const std::string missing = (program.Path() / "missing").string();
    // A writable program folder is used as it is, with working.psd inside it; a folder that does
    // not exist is returned unchanged rather than replaced by the home folder.
    EXPECT_EQ(ScratchFolder(missing, home.Path().string()), missing);
    namespace fs = std::filesystem;
    // Making the folder read-only and asking access() tells whether this process is refused
    // writing; as root it is not, and the test skips.
    fs::permissions(program.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    const bool refused = access(program.Path().c_str(), W_OK) != 0;  // not for root
    const std::string chosen = ScratchFolder(program.Path().string(), home.Path().string());
    // Write permission comes back before the skip or any assertion, so the temporary folder stays
    // removable.
    fs::permissions(program.Path(), fs::perms::owner_all);
    if (!refused) GTEST_SKIP() << "root may write into any folder";
    // A refused program folder falls back to .local/state/ixen under home.
    EXPECT_EQ(chosen, (home.Path() / ".local/state/ixen").string());
}

TEST(ScratchFolder, ASystemFolderIsNeverTheScratchFolderEvenForRoot) {
    test::TempFolder home;
    const struct {
        std::string folder;
        bool system;
    } cases[] = {{"/usr/bin", true},       {"/usr/local/bin", true}, {"/bin", true},
                 {"/opt/ixen/bin", true},  {"/usrx/bin", false},     {home.Path().string(), false}};
    // /usrx/bin is not counted as a system folder although its text starts with /usr.
    for (const auto& c : cases) EXPECT_EQ(IsSystemFolder(c.folder), c.system) << c.folder;
    // A system folder is passed over even when it is writable, and the fallback folder under home
    // is created.
    EXPECT_EQ(ScratchFolder("/usr/bin", home.Path().string()), (home.Path() / ".local/state/ixen").string());
    EXPECT_TRUE(std::filesystem::is_directory(home.Path() / ".local/state/ixen"));
}

TEST(FindDefinitionFile, NamesTheCurrentFolderWhenNeitherHasOne) {
    test::TempFolder work;
    test::TempFolder program;
    CurrentFolder inWork(work.Path());
    // When neither folder holds a definition, the relative name "profile.xml" is returned, naming
    // the current folder.
    EXPECT_EQ(FindDefinitionFile(program.Path().string()), "profile.xml");
}

}  // namespace
}  // namespace orvik
