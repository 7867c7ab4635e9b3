// The Send step's actions: where the files go, that a failed write is never reported as
// saved, the short mail when saving fails, copying, and one date for one action.
#include "tests/app/wizard_harness.h"

#include "prefs/file_calls.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vexospende::testing;
using vexospende::ui::AppHooks;

// Shared by the save tests below. The name typed in reachSend, "Send Test", appears here with its
// blank as an underscore, so a test that captures under another name builds its own file name, as
// the LongMail tests do.
const std::string kStem = "vexo-controller-spende-Send_Test-2024-03-09";

// Brings the wizard to the Send step (page 2) and checks a save by looking for both of its files.
class SendStep : public WizardTest {
protected:
    // On the Send step with an empty record, without MIDI.
    void reachSend(AppHooks hooks) {
        // With MIDI off, the one-entry list below is what the wizard offers, so its only input is
        // chosen and the Start rule can be met without a driver.
        hooks.useMidi = false;
        hooks.listDevices = [] { return std::vector<vexospende::MidiPortInfo>{{"Pad", true}}; };
        startWizard(std::move(hooks));
        // Starting and then finishing the capture with nothing played leaves the record empty. If
        // the page is not 2, the ASSERT leaves only this helper, and the calling test goes on.
        startCapture("Send Test");
        finishCapture();
        ASSERT_EQ(app().page, 2);
    }
    void reachSend() { reachSend(capturingHooks()); }

    // Errors are ignored. A folder that already exists is fine, and a folder that cannot be made
    // shows up later as a failed check in the test.
    void makeFolder(const std::wstring& path) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(path), error);
    }

    // Takes the path without an extension. A save counts only when both the JSON and the text file
    // exist.
    bool saved(const std::string& base) {
        return fileExists(widen(base + ".json")) && fileExists(widen(base + ".txt"));
    }
};

// --- The output folder ---

struct FolderCase {
    // The name also becomes the suffix of the test's name, through the lambda in
    // INSTANTIATE_TEST_SUITE_P.
    const char* name;
    const char* saveDir;         // below the test's folder; null for none
    const wchar_t* spendeOut;    // below the test's folder, "" for an empty value, null for unset
    const wchar_t* profile;      // below the test's folder; null for unset
    bool documents;              // the profile holds a Documents folder
    const char* expectedFolder;  // as the saved path starts, "{out}" for the test's folder
};

// Read top to bottom, the cases give the order of choice: the saveDir hook, then a non-empty out
// variable, then the profile's Documents folder when it exists, then the profile itself, then the
// current folder. The file name follows a "/", but nothing is added when the folder already ends
// in a backslash.
const FolderCase kFolderCases[] = {
    {"SaveDirHookFirst", "hook", L"env", L"profile", true, "{out}\\hook/"},
    {"OutVariable", nullptr, L"env", L"profile", true, "{out}\\env/"},
    {"OutVariableEndingInBackslash", nullptr, L"env\\", L"profile", true, "{out}\\env\\"},
    {"EmptyOutVariableIgnored", nullptr, L"", L"profile", true, "{out}\\profile\\Documents/"},
    {"ProfileWithoutDocuments", nullptr, nullptr, L"profile", false, "{out}\\profile/"},
    {"NoProfileMeansCurrentFolder", nullptr, nullptr, nullptr, false, "./"},
};

class OutputFolder : public SendStep, public ::testing::WithParamInterface<FolderCase> {
protected:
    // The last case switches the process's current folder. Restoring it here keeps later tests
    // from running inside this test's folder.
    ~OutputFolder() override { SetCurrentDirectoryW(previousFolder.c_str()); }
    // Set when the fixture is built, which is before the test body changes the current folder.
    std::wstring previousFolder = std::filesystem::current_path().wstring();
};

TEST_P(OutputFolder, FollowsTheRuleOfFirstChoices) {
    const FolderCase& c = GetParam();
    // The test's folder with a trailing backslash. Every relative path in the case table is
    // appended to it.
    const std::wstring out = outDirWide + L"\\";
    AppHooks hooks = capturingHooks();
    if (c.saveDir != nullptr) {
        makeFolder(out + widen(c.saveDir));
        hooks.saveDir = outDir + "\\" + c.saveDir;
    }
    if (c.spendeOut == nullptr) {
        spendeOut.clear();
    } else {
        // An empty value is set to "" rather than cleared, so the empty-variable case is really
        // tested. In that case makeFolder only recreates the test's folder, which already exists.
        spendeOut.set(*c.spendeOut != L'\0' ? out + c.spendeOut : L"");
        makeFolder(out + c.spendeOut);
    }
    if (c.profile == nullptr) {
        userProfile.clear();
        // With no profile the save falls back to the current folder. The test moves into "current"
        // so that the file lands in a known place while the expected path stays "./".
        makeFolder(out + L"current");
        SetCurrentDirectoryW((out + L"current").c_str());
    } else {
        userProfile.set(out + c.profile);
        // Creating Documents or leaving it out decides between the fourth and fifth choices of the
        // table.
        makeFolder(out + c.profile + (c.documents ? L"\\Documents" : L""));
    }
    reachSend(std::move(hooks));

    clickOn(*app().saveButton);
    std::string expected = c.expectedFolder;
    // "{out}" has five characters. For example, "{out}\\env/" becomes outDir followed by "\\env/".
    if (expected.starts_with("{out}")) expected.replace(0, 5, outDir);
    EXPECT_EQ(app().savedPath, expected + kStem + ".json");
    EXPECT_EQ(app().sendStatus, "Saved: " + app().savedPath);
    // In the current-folder case savedPath is relative, so the files are looked for under the
    // absolute "current" folder instead.
    const std::string written = c.profile == nullptr ? outDir + "\\current\\" + kStem : expected + kStem;
    EXPECT_TRUE(saved(written)) << written;
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputFolder, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Letters outside the code page can be handled only through wide paths. The status must still show
// them as UTF-8.
TEST_F(SendStep, FolderOutsideTheCodePageIsWrittenAndShownInUtf8) {
    makeFolder(outDirWide + L"\\Zoë Ωμέγα");
    spendeOut.set(outDirWide + L"\\Zoë Ωμέγα");
    reachSend();
    clickOn(*app().saveButton);
    // The backslash comes from outDir; the "/" is the separator the save adds after the folder.
    const std::string base = outDir + "\\Zoë Ωμέγα/" + kStem;
    EXPECT_TRUE(saved(base));
    EXPECT_EQ(app().sendStatus, "Saved: " + base + ".json");
}

// --- Writes that fail late ---

class FailingWrites : public SendStep {
protected:
    // Puts back the default file calls, so that the failing hooks below reach no later test.
    ~FailingWrites() override { vexo::fileCalls() = vexo::FileCalls{}; }

    // The close of this many files succeeds, then every close reports failure, the way a
    // full disk shows only when the cached data is written out.
    static inline int goodCloses = 0;
    // Plain static functions because the hook takes a function pointer, which cannot capture. The
    // real close runs first, so the handle is released even when failure is reported.
    static BOOL WINAPI closeThenFail(HANDLE file) {
        ::CloseHandle(file);
        // With goodCloses at 1, the first close sees 1 > 0 and succeeds. The second sees 0 and
        // fails, and every later close also sees a count that is not above zero.
        return goodCloses-- > 0 ? TRUE : FALSE;
    }
    static BOOL WINAPI failFlush(HANDLE) { return FALSE; }
};

TEST_F(FailingWrites, TextFileFailingAfterTheJsonIsAFailure) {
    reachSend();
    // The JSON file is closed first and succeeds; the text file's close is the one that fails.
    goodCloses = 1;
    vexo::fileCalls().closeHandle = &closeThenFail;
    clickOn(*app().saveButton);
    EXPECT_EQ(app().sendStatus, "The file could not be saved.");
    // Across this file, tone 4 goes with each failure status, 2 with each success, and 3 with the
    // missing mail program.
    EXPECT_EQ(app().sendStatusLine->tone, 4);
    EXPECT_EQ(app().savedPath, "");
    EXPECT_TRUE(fileExists(widen(outDir + "/" + kStem + ".json"))) << "the JSON file already written stays";
    EXPECT_FALSE(fileExists(widen(outDir + "/" + kStem + ".txt")));
}

TEST_F(FailingWrites, FullDiskAtTheFlushSavesNothing) {
    reachSend();
    vexo::fileCalls().flushFileBuffers = &failFlush;
    clickOn(*app().saveButton);
    EXPECT_EQ(app().sendStatus, "The file could not be saved.");
    // The failed flush removes even the file it started, so the test's folder is left empty.
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(outDirWide))) << "no file, not even a cut one";
}

TEST_F(SendStep, LaterSuccessfulSaveReplacesTheFailure) {
    // The folder does not exist at the first click, so that save fails. Once makeFolder creates
    // it, the second click must replace the failure's path and tone.
    spendeOut.set(outDirWide + L"\\later");
    reachSend();
    clickOn(*app().saveButton);
    EXPECT_EQ(app().savedPath, "");
    makeFolder(outDirWide + L"\\later");
    clickOn(*app().saveButton);
    EXPECT_EQ(app().savedPath, outDir + "\\later/" + kStem + ".json");
    EXPECT_EQ(app().sendStatusLine->tone, 2);
}

// --- Mail ---

class LongMail : public SendStep {
protected:
    // The device's name gives the stem "Long_Pad_64" that the mail tests below expect.
    void SetUp() override { plugIn({{L"Long Pad 64"}}); }
    void reachLongSend() {
        startWizard();
        // This 40-character firmware text, together with captureLongRecord, brings these tests to
        // the short mail.
        typeInto(*app().firmwareInput, std::string(40, 'f'));
        captureLongRecord();
        ASSERT_EQ(app().page, 2);
    }
};

TEST_F(LongMail, ShortMailAfterAFailedSaveKeepsTheFailure) {
    spendeOut.set(outDirWide + L"\\missing");
    reachLongSend();
    clickOn(*app().mailButton);
    ASSERT_EQ(links.size(), 1u);
    // %2C is the URL encoding of a comma, so the body starts with "Hello,".
    EXPECT_NE(links[0].find("&body=Hello%2C"), std::string::npos);
    EXPECT_EQ(app().sendStatus, "The file could not be saved.");
    EXPECT_EQ(app().sendStatusLine->tone, 4);

    // With mailOpens false the second click finds no mail program. That status, with tone 3,
    // replaces the earlier save failure.
    mailOpens = false;
    clickOn(*app().mailButton);
    EXPECT_EQ(app().sendStatus, "Could not open a mail program. Press 'Save file' and attach the file to a mail to "
                                "controllers@vexo-audio.com.");
    EXPECT_EQ(app().sendStatusLine->tone, 3);
}

TEST_F(LongMail, ShortMailNamesTheFileItSavedAcrossMidnight) {
    reachLongSend();
    int dateReads = 0;
    // The first date read returns the 9th and every later read returns the 10th. A save that read
    // the date twice would therefore name or fill its files with two different dates.
    app().donation.dateFn = [&dateReads] { return std::string(++dateReads == 1 ? "2024-03-09" : "2024-03-10"); };
    clickOn(*app().mailButton);
    const std::string name = "vexo-controller-spende-Long_Pad_64-2024-03-09.json";
    EXPECT_EQ(app().savedPath, outDir + "/" + name);
    // "%3A%20" and "%0A" are an encoded ": " and newline, so the mail's body carries the line
    // "file: <name>".
    EXPECT_NE(links.at(0).find("file%3A%20" + name + "%0A"), std::string::npos) << links[0];
    EXPECT_NE(readWholeFile(widen(app().savedPath)).find("\"date\": \"2024-03-09\""), std::string::npos);
    EXPECT_NE(readWholeFile(widen(outDir + "/vexo-controller-spende-Long_Pad_64-2024-03-09.txt")).find("Date: 2024-03-09"),
              std::string::npos);
}

TEST_F(SendStep, SavedFileNameAndContentsShareOneDate) {
    reachSend();
    int dateReads = 0;
    // Same two-date clock as the mail test; here the plain Save button must also read the date
    // only once.
    app().donation.dateFn = [&dateReads] { return std::string(++dateReads == 1 ? "2024-03-09" : "2024-03-10"); };
    clickOn(*app().saveButton);
    EXPECT_EQ(app().savedPath, outDir + "/" + kStem + ".json");
    EXPECT_NE(readWholeFile(widen(app().savedPath)).find("\"date\": \"2024-03-09\""), std::string::npos);
    EXPECT_NE(readWholeFile(widen(outDir + "/" + kStem + ".txt")).find("Date: 2024-03-09\n"), std::string::npos);
}

TEST_F(SendStep, NoMailHookMeansNoMailProgram) {
    AppHooks hooks = capturingHooks();
    hooks.openUrl = nullptr;
    reachSend(std::move(hooks));
    clickOn(*app().mailButton);
    EXPECT_EQ(app().sendStatusLine->tone, 3);
    // rfind at position 0 checks only the prefix of the message, so the text after it is left
    // open.
    EXPECT_EQ(app().sendStatus.rfind("Could not open a mail program.", 0), 0u);
}

// --- Copy ---

TEST_F(SendStep, CopyGivesTheReadableReportWhateverTheView) {
    reachSend();
    const vexo::Rect choice = app().formatChoice->globalRect();
    // Clicking at three quarters of the choice's width selects the option the ASSERT shows to be
    // the JSON preview. The click at one quarter later switches back.
    harness->click(choice.x + choice.w * 0.75f, choice.y + choice.h / 2.0f);
    ASSERT_EQ(app().preview->text, app().donation.toJson());
    clickOn(*app().copyButton);
    // The clipboard gets toText() even though the JSON is on screen.
    EXPECT_EQ(harness->clipboard, app().donation.toText());
    EXPECT_EQ(app().sendStatus, "Copied to the clipboard.");
    EXPECT_EQ(app().sendStatusLine->tone, 2);

    harness->click(choice.x + choice.w * 0.25f, choice.y + choice.h / 2.0f);
    EXPECT_EQ(app().sendStatus, "") << "a new view clears the status";
}

TEST_F(SendStep, CopyThatDidNotReachTheClipboardSaysSo) {
    reachSend();
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> hook;
    };
    // The two ways a copy can fail: the hook refuses, or there is no hook at all.
    const Case cases[] = {{"refused", [](const std::string&) { return false; }}, {"no hook", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness->root->setClipboardText = c.hook;
        // Clearing the status before each click keeps the second case from passing on the first
        // case's message.
        app().sendStatus.clear();
        clickOn(*app().copyButton);
        EXPECT_EQ(app().sendStatus, "The text could not be copied to the clipboard.");
        EXPECT_EQ(app().sendStatusLine->tone, 4);
    }
}

}  // namespace
