// Writing the shared settings file: escaping, the document, the replacement through a
// temporary file, and the lock shared with the other products.
#include "prefs/entry_rewrite.h"
#include "prefs/file_calls.h"
#include "prefs/file_lock.h"
#include "prefs/replace_file.h"
#include "prefs/settings_file.h"
#include "prefs/settings_xml.h"
#include "prefs/zoom_file.h"
#include "prefs_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

using namespace prefs_test;
using namespace std::string_literals;

namespace {

struct EscapeCase {
    const char* name;
    std::string text;
    std::string escaped;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

const EscapeCase kEscapeCases[] = {
    {"LessThan", "a<b", "a&lt;b"},
    {"Ampersand", "a & b", "a &amp; b"},
    {"Quote", "\"", "&quot;"},
    {"GreaterThan", ">", "&gt;"},
    {"TwoByteCharacter", "\xC3\xA9", "&#233;"},
    {"Euro", "\xE2\x82\xAC", "&#8364;"},
    {"FourByteCharacter", "\xF0\x9F\x98\x80", "&#128512;"},
    {"LineBreak", "\r\n", "&#13;&#10;"},
    {"LeadFollowedByAscii", "\xC3" "A", "&#195;A"},
    {"CutSequence", "\xE2\x82x", "&#226;&#130;x"},
    {"LoneContinuation", "\x80", "&#128;"},
    {"Delete", "\x7F", "&#127;"},
    {"Tab", "\t", "&#9;"},
    {"ZeroByte", "\0"s, "&#0;"},
    {"LeadAtTheEnd", "ab\xF0\x9F", "ab&#240;&#159;"},
};

class EscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTest, EscapesToPrintableAscii) { EXPECT_EQ(vexo::xmlEscape(GetParam().text), GetParam().escaped); }

INSTANTIATE_TEST_SUITE_P(SettingsSave, EscapeTest, ::testing::ValuesIn(kEscapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::string roundTrip(const std::string& value) {
    return vexo::xmlAttribute("<VALUE val=\"" + vexo::xmlEscape(value) + "\"/>", "val").value_or("<missing>");
}

TEST(SettingsSave, EscapedValuesReadBackUnchanged) {
    std::string everyByteBelow128;
    for (int b = 0; b < 128; ++b) everyByteBelow128 += static_cast<char>(b);
    for (const std::string& value : {everyByteBelow128, "Gr\xC3\xBC\xC3\x9F" "e & <Tschüss> \"\xE2\x82\xAC\""s,
                                     "\xF0\x9F\x98\x80\xE4\xB8\xAD"s, "&amp; &#65; &lt;"s}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(roundTrip(value), value);
    }
    // A stray byte comes back as the character of that number.
    EXPECT_EQ(roundTrip("\xE9"), "\xC3\xA9");
}

TEST(SettingsSave, DocumentLayout) {
    vexo::SettingsFile store{std::filesystem::path()};
    EXPECT_EQ(store.document().size(), 71u);
    store.set("language", "de");
    const std::string document = store.document();
    EXPECT_EQ(document.size(), 108u);
    EXPECT_EQ(document, settingsDocument({{"language", "de"}}));
}

class SettingsSaveTest : public SettingsTest {};

TEST_F(SettingsSaveTest, RewriteKeepsEveryEntryInFirstSetOrder) {
    writeBytes(settingsFile(), settingsDocument({{"zoom", "125"}, {"other", "x &amp; y"}}));
    vexo::SettingsFile store(settingsFile());
    store.parse(*readBytes(settingsFile()));
    store.set("language", "de");
    ASSERT_TRUE(store.save());
    EXPECT_EQ(readBytes(settingsFile()),
              settingsDocument({{"zoom", "125"}, {"other", "x &amp; y"}, {"language", "de"}}));
}

TEST_F(SettingsSaveTest, MissingFoldersAreCreatedAndTheLockFileStaysEmpty) {
    const auto file = dir_.path() / "a" / "b" / "plugins.settings";
    vexo::SettingsFile store(file);
    store.set("language", "fr");
    ASSERT_TRUE(store.save());
    EXPECT_EQ(readBytes(file), settingsDocument({{"language", "fr"}}));
    EXPECT_EQ(readBytes(file.wstring() + L".lock"), "");
    EXPECT_FALSE(std::filesystem::exists(file.wstring() + L".tmp"));
}

TEST_F(SettingsSaveTest, StoreSettingChangesOneEntryAndKeepsTheRest) {
    const std::string foreign = "<?xml version=\"1.0\"?>\n<PROPERTIES>\n<VALUE name=\"other.product\" val=\"Gr&#252;&#223;e\"/>"
                                "<VALUE name=\"language\" val=\"fr\"/>\n</PROPERTIES>\n";
    writeBytes(settingsFile(), foreign);
    ASSERT_TRUE(vexo::storeSetting(settingsFile(), "language", "de"));
    EXPECT_EQ(readBytes(settingsFile()), "<?xml version=\"1.0\"?>\n<PROPERTIES>\n<VALUE name=\"other.product\" "
                                         "val=\"Gr&#252;&#223;e\"/><VALUE name=\"language\" val=\"de\"/>\n</PROPERTIES>\n");
    EXPECT_FALSE(std::filesystem::exists(vexo::backupPath(settingsFile())));
}

TEST_F(SettingsSaveTest, StoreSettingWritesNothingWhenTheValueIsThere) {
    const std::string foreign = "<PROPERTIES><VALUE name=\"language\" val=\"de\"/><!-- kept --></PROPERTIES>";
    writeBytes(settingsFile(), foreign);
    ASSERT_TRUE(vexo::storeSetting(settingsFile(), "language", "de"));
    EXPECT_EQ(readBytes(settingsFile()), foreign);
}

TEST_F(SettingsSaveTest, StoreSettingCreatesAMissingFile) {
    ASSERT_TRUE(vexo::storeSetting(settingsFile(), "language", "sv"));
    EXPECT_EQ(readBytes(settingsFile()), settingsDocument({{"language", "sv"}}));
}

// A file that is there but cannot be read must never be replaced by one that holds only
// our own entry: the other products' entries would be lost.
TEST_F(SettingsSaveTest, UnreadableFileIsNeverReplaced) {
    const std::string original = settingsDocument({{"other", "1"}});
    writeBytes(settingsFile(), original);
    HANDLE holder = CreateFileW(settingsFile().c_str(), GENERIC_READ, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(vexo::storeSetting(settingsFile(), "language", "de"));
    EXPECT_FALSE(vexo::saveZoom(150));
    CloseHandle(holder);
    EXPECT_EQ(readBytes(settingsFile()), original);
}

TEST_F(SettingsSaveTest, FolderInPlaceOfTheFileIsLeftAlone) {
    std::filesystem::create_directory(settingsFile());
    EXPECT_FALSE(vexo::storeSetting(settingsFile(), "language", "de"));
    EXPECT_FALSE(vexo::saveZoom(150));
    EXPECT_TRUE(std::filesystem::is_directory(settingsFile()));
}

TEST_F(SettingsSaveTest, TemporaryFileThatCannotBeCreatedFailsTheSave) {
    const std::string original = settingsDocument({{"other", "1"}});
    writeBytes(settingsFile(), original);
    std::filesystem::create_directory(settingsFile().wstring() + L".tmp");
    vexo::SettingsFile store(settingsFile());
    store.set("language", "de");
    EXPECT_FALSE(store.save());
    EXPECT_EQ(readBytes(settingsFile()), original);
}

// Failures that only a full disk or a failing device produce, made by the system call
// table: the good file must stay and no temporary file may be left behind.
struct WriteFailure {
    const char* name;
    std::function<void(vexo::FileCalls&)> breakCalls;
};

void PrintTo(const WriteFailure& c, std::ostream* os) { *os << c.name; }

const WriteFailure kWriteFailures[] = {
    {"WriteStopsHalfway",
     [](vexo::FileCalls& calls) {
         calls.writeFile = [](HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED) -> BOOL {
             ::WriteFile(file, data, size / 2, written, nullptr);
             SetLastError(ERROR_DISK_FULL);
             return FALSE;
         };
     }},
    {"FlushFails",
     [](vexo::FileCalls& calls) {
         calls.flushFileBuffers = [](HANDLE) -> BOOL {
             SetLastError(ERROR_DISK_FULL);
             return FALSE;
         };
     }},
    {"CloseFails",
     [](vexo::FileCalls& calls) {
         calls.closeHandle = [](HANDLE file) -> BOOL {
             ::CloseHandle(file);
             SetLastError(ERROR_DISK_FULL);
             return FALSE;
         };
     }},
    {"MoveFails",
     [](vexo::FileCalls& calls) {
         calls.moveFileEx = [](LPCWSTR, LPCWSTR, DWORD) -> BOOL {
             SetLastError(ERROR_DISK_FULL);
             return FALSE;
         };
     }},
};

class WriteFailureTest : public SettingsTest, public ::testing::WithParamInterface<WriteFailure> {
protected:
    ~WriteFailureTest() override { vexo::fileCalls() = vexo::FileCalls(); }
};

TEST_P(WriteFailureTest, OldFileStaysAndTheFailureIsReported) {
    const std::string original = settingsDocument({{"other", "1"}, {"zoom", "125"}});
    writeBytes(settingsFile(), original);
    GetParam().breakCalls(vexo::fileCalls());

    vexo::SettingsFile store(settingsFile());
    store.set("language", "de");
    EXPECT_FALSE(store.save());
    EXPECT_FALSE(vexo::storeSetting(settingsFile(), "language", "de"));
    EXPECT_FALSE(vexo::saveZoom(150));

    EXPECT_EQ(readBytes(settingsFile()), original);
    EXPECT_FALSE(std::filesystem::exists(settingsFile().wstring() + L".tmp"));
}

INSTANTIATE_TEST_SUITE_P(SettingsSave, WriteFailureTest, ::testing::ValuesIn(kWriteFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Every writer of the file gives up after a bounded wait while another program holds the
// lock, leaving the file as it was, and writes once the holder is gone: the lock belongs
// to the dead process's handle, not to the lock file on disk.
struct Writer {
    const char* name;
    bool (*write)(const std::filesystem::path& file);
};

void PrintTo(const Writer& c, std::ostream* os) { *os << c.name; }

const Writer kWriters[] = {
    {"FullRewrite",
     [](const std::filesystem::path& file) {
         vexo::SettingsFile store(file);
         store.parse(readBytes(file).value_or(""));
         store.set("language", "de");
         return store.save();
     }},
    {"StoreSetting", [](const std::filesystem::path& file) { return vexo::storeSetting(file, "language", "de"); }},
    {"ZoomEntry", [](const std::filesystem::path&) { return vexo::saveZoom(150); }},
};

class LockTest : public SettingsTest, public ::testing::WithParamInterface<Writer> {};

TEST_P(LockTest, WriterGivesUpWhileHeldAndWritesAfterwards) {
    const std::string original = settingsDocument({{"other", "1"}});
    writeBytes(settingsFile(), original);
    ChildProcess holder({"hold-lock", utf8(settingsFile().wstring())});
    ASSERT_TRUE(holder.started());
    ASSERT_TRUE(waitUntilLockIsHeld(settingsFile(), 30000));

    // The holder never lets go by itself; a writer that waited for it would only return
    // once the holder is killed, long after the generous limit.
    auto write = std::async(std::launch::async, [&] { return GetParam().write(settingsFile()); });
    const bool returnedWhileHeld = write.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    holder.kill();
    EXPECT_TRUE(returnedWhileHeld) << "waited for the holder";
    EXPECT_FALSE(write.get()) << "wrote while another process held the lock";
    EXPECT_EQ(readBytes(settingsFile()), original);

    EXPECT_TRUE(GetParam().write(settingsFile()));
    EXPECT_NE(readBytes(settingsFile())->find("name=\"other\" val=\"1\""), std::string::npos);
    EXPECT_NE(readBytes(settingsFile()), original);
}

INSTANTIATE_TEST_SUITE_P(SettingsSave, LockTest, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsSaveTest, LockIsTakenOnTheFileBesideTheSettings) {
    const vexo::FileLock lock(settingsFile(), vexo::patientSettingsDeadline());
    EXPECT_TRUE(lock.locked());
    EXPECT_EQ(lock.lockPath(), utf8(settingsFile().generic_wstring()) + ".lock");
    EXPECT_TRUE(waitUntilLockIsHeld(settingsFile(), 1000));
}

}  // namespace

namespace {

// Another product reading the file blocks a replace for as long as it reads: with the
// runtime's default sharing (no delete sharing), and under Wine also when it shares the
// deletion, as scanners and the maker's products read it. The save waits it out.
TEST_F(SettingsSaveTest, ReplaceWaitsForABriefReader) {
    const DWORD sharings[] = {FILE_SHARE_READ | FILE_SHARE_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE};
    for (const DWORD sharing : sharings) {
        SCOPED_TRACE(sharing);
        vexo::resetSettingsWaitForTesting();
        writeBytes(settingsFile(), settingsDocument({{"other", "1"}}));
        OpenHandle reader(settingsFile(), sharing);
        ASSERT_TRUE(reader.open());
        std::thread closeSoon([&reader] {
            Sleep(200);
            reader.close();
        });
        EXPECT_TRUE(vexo::storeSetting(settingsFile(), "language", "de"));
        closeSoon.join();
        EXPECT_EQ(readBytes(settingsFile()), settingsDocument({{"other", "1"}, {"language", "de"}}));
    }
}

class RefusedMoveTest : public SettingsTest {
protected:
    ~RefusedMoveTest() override { vexo::fileCalls() = vexo::FileCalls(); }
};

// Wine refuses to replace a file that another handle has open, even one that shares its
// deletion, and says access denied, as it does for rights. While both files can be opened
// for deletion the refusal is a reader that will leave, and is waited for until the
// deadline; a file that cannot be opened for deletion (here a folder in its place) is a
// failure at once.
TEST_F(RefusedMoveTest, IsWaitedForUnlessTheFileCannotBeDeleted) {
    writeBytes(settingsFile(), "old");
    {
        // Refused as Wine refuses a move while a reader has the file open.
        vexo::fileCalls().moveFileEx = [](LPCWSTR, LPCWSTR, DWORD) -> BOOL {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        };
        const MoveCounter moves;
        EXPECT_EQ(vexo::replaceFile(settingsFile(), "new", vexo::WaitDeadline(std::chrono::milliseconds(200))),
                  vexo::ReplaceOutcome::Busy);
        EXPECT_GT(moves.count(), 5) << "the refusal was not waited for";
        EXPECT_EQ(readBytes(settingsFile()), "old");
        EXPECT_FALSE(std::filesystem::exists(settingsFile().wstring() + L".tmp"));
    }
    vexo::fileCalls() = vexo::FileCalls();

    const std::filesystem::path folder = dir_.path() / "folder";
    std::filesystem::create_directory(folder);
    {
        const MoveCounter moves;
        EXPECT_EQ(vexo::replaceFile(folder, "new", vexo::WaitDeadline(std::chrono::seconds(30))),
                  vexo::ReplaceOutcome::Failed);
        EXPECT_LE(moves.count(), 1) << "a folder in the file's place was waited for";
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_FALSE(std::filesystem::exists(folder.wstring() + L".tmp"));

    OpenHandle holder(settingsFile(), FILE_SHARE_READ);
    ASSERT_TRUE(holder.open());
    EXPECT_EQ(vexo::replaceFile(settingsFile(), "new", vexo::WaitDeadline(std::chrono::milliseconds(50))),
              vexo::ReplaceOutcome::Busy);
    EXPECT_TRUE(vexo::heldOpenElsewhere(settingsFile()));
    holder.close();
    EXPECT_FALSE(vexo::heldOpenElsewhere(settingsFile()));
    EXPECT_EQ(readBytes(settingsFile()), "old");
}

}  // namespace
