/*
 * Tests the File menu's Save, Save As and Open commands against a scripted prompter. FileHarness
 * opens the EEprom Setpoints editor and marks its power field; Reloads() then tells whether a
 * command reloaded the editors from the record by checking whether the mark survived. The prompter
 * returns queued save and open answers, where nullopt means the dialog was cancelled. It also
 * records filters, default extensions, messages and unexpected prompts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app_harness.h"
#include "vantrel/app/file_commands.h"
#include "vantrel/app/qt_modeless_window.h"
#include "vantrel/app/qt_prompter.h"
#include "vantrel/editors/qt/editor_dialog.h"
#include "vantrel/config/message_texts.h"

using namespace vantrel;
namespace fs = std::filesystem;

namespace {

// With the EEprom Setpoints editor open, a field marked so that a reload from
// the record shows.
struct FileHarness : AppHarness {
    static constexpr int kPowerRow = 3;  // 0x86
    FileHarness() {
        record->connected = 1;
        app->Execute(MenuCommand::EepromSetpoints);
        Setpoints().SetText(kPowerRow, "marked");
    }
    TableEditor& Setpoints() {
        auto* dialog = ModelessWidget<EditorDialog>(app->Slot(ModelessDialog::EepromSetpoints));
        // Throwing makes a test fail loudly when the editor did not open, instead of dereferencing
        // null.
        if (dialog == nullptr) throw std::logic_error("EEprom Setpoints did not open");
        return dialog->Editor();
    }
    // Returns 1 when the "marked" text is gone, meaning the editor reloaded from the record, and 0
    // when it remains.
    int Reloads() { return Setpoints().Text(kPowerRow) == "marked" ? 0 : 1; }
    std::string PathOf(const std::string& name) const { return (dir.Path() / name).string(); }
};

}  // namespace

TEST(FileSaveAs, WritesPsdOrEmptyExtensionAndRefusesOthers) {
    struct Case {
        const char* name;
        bool written;
    };
    // The extension check ignores case, so "PROFILE.PSD" is written, and a name without an
    // extension is accepted. .hex and .txt are refused with kMustSaveAsPsd, yet even a refused
    // name becomes the record's filePath.
    const Case cases[] = {{"profile.psd", true}, {"PROFILE.PSD", true}, {"noextension", true}, {"profile.hex", false},
                          {"profile.txt", false}};
    for (const Case& c : cases) {
        FileHarness h;
        h.prompter.saveAnswers.push_back(h.PathOf(c.name));
        h.app->Execute(MenuCommand::FileSaveAs);
        EXPECT_EQ(fs::exists(h.PathOf(c.name)), c.written) << c.name;
        EXPECT_EQ(h.prompter.saveFilters, std::vector<std::string>{kSaveFilter});
        EXPECT_EQ(h.prompter.defaultExtensions, std::vector<std::string>{"psd"});
        EXPECT_EQ(h.record->filePath, h.PathOf(c.name)) << c.name;
        EXPECT_EQ(h.prompter.Texts(),
                  c.written ? std::vector<std::string>{} : std::vector<std::string>{texts::kMustSaveAsPsd})
            << c.name;
    }
}

TEST(FileSave, AsksForANameOnlyWhileUntitled) {
    FileHarness h;
    // A cancelled dialog leaves the record untitled and shows no message.
    h.prompter.saveAnswers.push_back(std::nullopt);
    h.app->Execute(MenuCommand::FileSave);
    EXPECT_EQ(h.record->fileTitle, texts::kUntitled);
    EXPECT_TRUE(h.prompter.messages.empty());

    // Once saved, the title, name and extension are split from the chosen path: "first.psd" gives
    // the title "first" and the extension "psd".
    h.prompter.saveAnswers.push_back(h.PathOf("first.psd"));
    h.app->Execute(MenuCommand::FileSave);
    EXPECT_TRUE(fs::exists(h.PathOf("first.psd")));
    EXPECT_EQ(h.record->fileTitle, "first");
    EXPECT_EQ(h.record->fileName, "first.psd");
    EXPECT_EQ(h.record->fileExtension, "psd");

    fs::remove(h.PathOf("first.psd"));
    // Two save filters were recorded, one per dialog, so this third Save reused the stored path.
    h.app->Execute(MenuCommand::FileSave);  // no dialog this time
    EXPECT_TRUE(fs::exists(h.PathOf("first.psd")));
    EXPECT_EQ(h.prompter.saveFilters.size(), 2u);
    EXPECT_EQ(h.prompter.unexpected, 0);
}

TEST(FileSave, ARecordLoadedFromHexMustBeSavedAsPsd) {
    FileHarness h;
    // A .txt name is refused with kMustSaveAsPsd and nothing is written.
    h.prompter.saveAnswers.push_back(h.PathOf("named.txt"));
    h.app->Execute(MenuCommand::FileSave);
    EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{texts::kMustSaveAsPsd});
    EXPECT_FALSE(fs::exists(h.PathOf("named.txt")));
    h.prompter.messages.clear();
    h.app->Execute(MenuCommand::FileSave);  // titled now: refused again without a dialog
    EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{texts::kMustSaveAsPsd});
    EXPECT_EQ(h.prompter.unexpected, 0);
}

TEST(FileOpen, ReadsAProfileBackAndReloadsTheEditors) {
    FileHarness h;
    // Two fields are saved and then overwritten, so Open must bring back 3 and 12600 from the
    // file.
    h.record->chargeCycleCount = 3;
    h.record->cycles[1].maxChargingVoltage = 12600;
    h.prompter.saveAnswers.push_back(h.PathOf("saved.psd"));
    h.app->Execute(MenuCommand::FileSaveAs);
    h.record->chargeCycleCount = 1;
    h.record->cycles[1].maxChargingVoltage = 0;
    h.record->fileTitle = texts::kUntitled;

    h.prompter.openAnswers.push_back(h.PathOf("saved.psd"));
    h.app->Execute(MenuCommand::FileOpen);
    // Open offers kOpenFilter with the default extension "hex", where Save offered "psd".
    EXPECT_EQ(h.prompter.openFilters, std::vector<std::string>{kOpenFilter});
    EXPECT_EQ(h.prompter.defaultExtensions.back(), "hex");
    EXPECT_EQ(h.record->chargeCycleCount, 3);
    EXPECT_EQ(h.record->cycles[1].maxChargingVoltage, 12600);
    // A successful open sets loaded to 1, titles the record from the file name and reloads the
    // editors, without any message.
    EXPECT_EQ(h.record->loaded, 1);
    EXPECT_EQ(h.record->fileTitle, "saved");
    EXPECT_EQ(h.Reloads(), 1);
    EXPECT_TRUE(h.prompter.messages.empty());
}

TEST(FileOpen, RefusalsAndFailures) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no such file
        bool refused;         // extension not supported
        std::string title;
        int loaded;
    };
    // The .txt row is refused before any read, yet its title still becomes "notes" and loaded
    // stays 0. A missing or short file expects the untitled title, loaded 1 and exactly one
    // message. In every row chargeCycleCount must keep its 2.
    const Case cases[] = {
        {"notes.txt", "x", true, "notes", 0},
        {"missing.psd", nullptr, false, texts::kUntitled, 1},
        {"short.psd", ":00\n", false, texts::kUntitled, 1},
        {"missing.hex", nullptr, false, texts::kUntitled, 1},
    };
    for (const Case& c : cases) {
        FileHarness h;
        h.record->chargeCycleCount = 2;
        if (c.content) std::ofstream(h.PathOf(c.name)) << c.content;
        h.prompter.openAnswers.push_back(h.PathOf(c.name));
        h.app->Execute(MenuCommand::FileOpen);
        EXPECT_EQ(h.record->chargeCycleCount, 2) << c.name;
        EXPECT_EQ(h.record->fileTitle, c.title) << c.name;
        EXPECT_EQ(h.record->loaded, c.loaded) << c.name;
        EXPECT_EQ(h.Reloads(), 1) << c.name;  // editors reload in every case
        if (c.refused)
            EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{texts::kOnlyHexOrPsd}) << c.name;
        else
            EXPECT_EQ(h.prompter.messages.size(), 1u) << c.name;
    }
}

TEST(FileOpen, CancelledDoesNothing) {
    FileHarness h;
    h.prompter.openAnswers.push_back(std::nullopt);
    h.app->Execute(MenuCommand::FileOpen);
    // A cancelled open reloads nothing and leaves loaded at 0.
    EXPECT_EQ(h.Reloads(), 0);
    EXPECT_EQ(h.record->loaded, 0);
    EXPECT_TRUE(h.prompter.messages.empty());
}

TEST(FileDialogs, PipeFiltersBecomeQtFilters) {
    // The "label|pattern|" pairs are joined with ";;". A label that already shows its pattern is
    // kept as it is. Otherwise the pattern is appended in parentheses, with each ";" turned into a
    // blank.
    EXPECT_EQ(QtPrompter::QtFilter(kOpenFilter).toStdString(), "PSD Files (*.psd);;HEX Files (*.hex);;All Files (*.*)");
    EXPECT_EQ(QtPrompter::QtFilter(kSaveFilter).toStdString(), "PSD Files (*.psd);;All Files (*.*)");
    EXPECT_EQ(QtPrompter::QtFilter("Text|*.txt;*.log|").toStdString(), "Text (*.txt *.log)");
}
