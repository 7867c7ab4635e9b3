// The zoom preference: reading it, stepping it, telling listeners, and writing its one
// entry into the shared settings file.
#include "prefs/entry_rewrite.h"
#include "prefs/file_calls.h"
#include "prefs/language.h"
#include "prefs/settings_file.h"
#include "prefs/zoom.h"
#include "prefs/zoom_file.h"
#include "prefs_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>

using namespace prefs_test;

namespace {

class ZoomTest : public SettingsTest {
protected:
    std::string zoomLine(const char* value) { return std::string("  <VALUE name=\"zoom\" val=\"") + value + "\"/>\r\n"; }

    // The copy of a damaged file, by the name other products look for it under.
    std::filesystem::path settingsCopy() const { return settingsFile().parent_path() / "plugins.settings.bak"; }
};

TEST_F(ZoomTest, EnvironmentOverride) {
    const std::pair<const char*, int> cases[] = {
        {"auto", 0}, {"0", 0},     {"-50", 0},    {"abc", 0},     {"Auto", 0},        {"130", 125},
        {"112", 100}, {"113", 125}, {"1000", 200}, {"150%", 150}, {" 175", 175},       {"90", 100},
        {"137", 125}, {"138", 150}, {"162", 150},  {"163", 175},  {"187", 175},        {"188", 200},
        {"+125", 125}, {"99999999999999999999", 200},
    };
    writeBytes(settingsFile(), settingsDocument({{"zoom", "175"}}));
    for (const auto& [value, percent] : cases) {
        SCOPED_TRACE(value);
        env_.set("VEXO_ZOOM", value);
        vexo::resetZoomForTesting();
        EXPECT_EQ(vexo::zoomPercent(), percent);
    }
}

TEST_F(ZoomTest, FileValue) {
    const std::pair<std::string, int> cases[] = {
        {settingsDocument({{"zoom", "90"}}), 100},
        {settingsDocument({{"zoom", "150"}}), 150},
        {settingsDocument({{"zoom", "auto"}}), 0},
        {settingsDocument({{"zoom", ""}}), 0},
        {"<VALUE name='zoom' val='150'/>", 0},
        {"<VALUE name=\"zoom\"/><VALUE name=\"other\" val=\"175\"/>", 175},  // the next val, wherever it is
        {"<VALUE val=\"150\" name=\"zoom\"/><VALUE name=\"x\" val=\"125\"/>", 125},
        {"<VALUE name=\"zoom\" val=\"150", 0},
        {"<VALUE name=\"zoom\" val=\"125\"/><VALUE name=\"zoom\" val=\"200\"/>", 125},
        {"", 0},
    };
    for (const auto& [text, percent] : cases) {
        SCOPED_TRACE(text);
        writeBytes(settingsFile(), text);
        vexo::resetZoomForTesting();
        EXPECT_EQ(vexo::zoomPercent(), percent);
    }
    std::filesystem::remove(settingsFile());
    vexo::resetZoomForTesting();
    EXPECT_EQ(vexo::zoomPercent(), 0);
    EXPECT_FLOAT_EQ(vexo::zoomFactor(1.25f), 1.25f);
}

TEST_F(ZoomTest, OverrideNeitherReadsNorWritesTheFile) {
    const std::string original = settingsDocument({{"zoom", "200"}});
    writeBytes(settingsFile(), original);
    env_.set("VEXO_ZOOM", "125");
    int calls = 0;
    const int id = vexo::addZoomListener([&] { ++calls; });
    EXPECT_FLOAT_EQ(vexo::zoomFactor(1.0f), 1.25f);
    EXPECT_EQ(vexo::stepZoom(+1, 1.0f), 150);
    vexo::resetZoom();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(readBytes(settingsFile()), original);
    vexo::removeZoomListener(id);
}

TEST_F(ZoomTest, EverySaveWritesListenersHearOnlyChanges) {
    int calls = 0;
    const int id = vexo::addZoomListener([&] { ++calls; });
    vexo::setZoom(150, true);
    EXPECT_EQ(readBytes(settingsFile()), settingsDocument({{"zoom", "150"}}));
    writeBytes(settingsFile(), settingsDocument({{"zoom", "200"}}));
    vexo::setZoom(150, true);
    EXPECT_EQ(readBytes(settingsFile()), settingsDocument({{"zoom", "150"}}));
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(vexo::zoomFactor(3.0f), 1.5f);

    vexo::setZoom(200, false);
    EXPECT_EQ(readBytes(settingsFile()), settingsDocument({{"zoom", "150"}}));
    EXPECT_EQ(vexo::stepZoom(+1, 1.0f), 200);
    EXPECT_EQ(readBytes(settingsFile()), settingsDocument({{"zoom", "200"}}));
    EXPECT_EQ(calls, 2);

    vexo::resetZoom();
    vexo::resetZoom();
    EXPECT_EQ(readBytes(settingsFile()), settingsDocument({{"zoom", "auto"}}));
    EXPECT_EQ(calls, 3);
    vexo::removeZoomListener(id);
}

TEST_F(ZoomTest, Stepping) {
    struct Case {
        int start;  // 0 = automatic
        float base;
        int direction;
        int expected;
    };
    const Case cases[] = {
        {0, 1.0f, +1, 125},   {0, 1.0f, -1, 100},   {0, 1.3f, +1, 150},   {0, 1.3f, -1, 100},
        {0, 1.3f, 0, 125},    {0, 1.5f, +1, 175},   {0, 0.0f, +1, 125},   {0, 0.0f, -1, 100},
        {0, 0.0f, 0, 100},    {200, 1.0f, +1, 200}, {100, 1.0f, -1, 100}, {150, 3.0f, -1, 125},
        {0, -2.0f, +1, 125},  {0, 1e30f, -1, 175},  {0, std::numeric_limits<float>::quiet_NaN(), +1, 125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.base << " " << c.direction);
        vexo::setZoom(c.start, false);
        EXPECT_EQ(vexo::stepZoom(c.direction, c.base), c.expected);
        EXPECT_EQ(vexo::zoomPercent(), c.expected);
    }
}

TEST_F(ZoomTest, ListenersAddedOrRemovedDuringANotification) {
    std::vector<int> called;
    int second = 0;
    int added = 0;
    const int first = vexo::addZoomListener([&] {
        called.push_back(1);
        vexo::removeZoomListener(second);
        if (added == 0) added = vexo::addZoomListener([&] { called.push_back(3); });
    });
    second = vexo::addZoomListener([&] { called.push_back(2); });
    EXPECT_GT(second, first);
    vexo::setZoom(125, false);
    EXPECT_EQ(called, std::vector<int>{1});
    vexo::setZoom(150, false);
    EXPECT_EQ(called, (std::vector<int>{1, 1, 3}));
    vexo::removeZoomListener(first);
    vexo::removeZoomListener(added);
    vexo::removeZoomListener(12345);
}

TEST(ZoomFile, Location) {
    ScopedEnvironment env;
    env.clearAll();
    EXPECT_EQ(vexo::zoomSettingsPath(), "\\Brennholt\\plugins.settings");
    env.set("USERPROFILE", "C:\\Users\\user");
    EXPECT_EQ(vexo::zoomSettingsPath(), "C:\\Users\\user\\Brennholt\\plugins.settings");
    env.set("XDG_CONFIG_HOME", "C:\\xdg");  // not the zoom's concern
    env.set("APPDATA", "C:\\Users\\Jos\xC3\xA9\\AppData\\Roaming");
    EXPECT_EQ(vexo::zoomSettingsPath(), "C:\\Users\\Jos\xC3\xA9\\AppData\\Roaming\\Brennholt\\plugins.settings");
    env.set("VEXO_PLUGINS_SETTINGS_DIR", "D:\\dir");
    EXPECT_EQ(vexo::zoomSettingsPath(), "D:\\dir/plugins.settings");
}

TEST_F(ZoomTest, SaveCreatesTheFolderAndKeepsOtherBytes) {
    env_.set("VEXO_PLUGINS_SETTINGS_DIR", std::nullopt);
    env_.set("APPDATA", dir_.utf8Path());
    const auto file = dir_.path() / "Brennholt" / "plugins.settings";
    ASSERT_TRUE(vexo::saveZoom(0));
    EXPECT_EQ(readBytes(file), settingsDocument({{"zoom", "auto"}}));

    const std::string foreign = "<?xml version=\"1.0\"?>\n<PROPERTIES>\n<!-- mine -->\n"
                                "<VALUE name=\"other\" val=\"Gr\xC3\xBC\xC3\x9F" "e\"/>\n</PROPERTIES>\n";
    writeBytes(file, foreign);
    ASSERT_TRUE(vexo::saveZoom(175));
    EXPECT_EQ(readBytes(file), "<?xml version=\"1.0\"?>\n<PROPERTIES>\n<!-- mine -->\n"
                               "<VALUE name=\"other\" val=\"Gr\xC3\xBC\xC3\x9F" "e\"/>\n" + zoomLine("175") +
                                   "</PROPERTIES>\n");
}

// Waits until the file appears, or about half a minute.
bool waitForFile(const std::filesystem::path& file) {
    for (int waited = 0; waited < 30000; waited += 10) {
        if (std::filesystem::exists(file)) return true;
        Sleep(10);
    }
    return false;
}

// A holder of the settings lock that tells when it holds it: beside other writers, the
// lock being taken says nothing of who took it.
std::unique_ptr<ChildProcess> holdLock(const std::filesystem::path& settings) {
    const std::filesystem::path held = settings.parent_path() / "held";
    std::filesystem::remove(held);
    auto holder = std::make_unique<ChildProcess>(
        std::vector<std::string>{"hold-lock", utf8(settings.wstring()), utf8(held.wstring())});
    if (holder->started() && waitForFile(held)) return holder;
    return nullptr;
}

// Ways another program keeps the settings file busy: it holds the lock, or it has the
// file or the copy of a damaged file open without sharing its deletion, so that a replace
// fails until it lets go.
struct BusyFile {
    const char* name;
    std::string text;  // the settings file meanwhile
    bool holdLock;
    const char* heldOpen;  // the file held open, beside the settings file: "" for none
    bool copied;           // whether the text needs a copy before it can be replaced
    std::string after;     // the file once the zoom 200 is stored
};

void PrintTo(const BusyFile& c, std::ostream* os) { *os << c.name; }

std::string withoutClosingTag(std::string document) { return document.substr(0, document.find("</PROPERTIES>")); }

// 10 MiB of another product's bytes: one long value, or a format of its own.
const std::string kLongValue(10 << 20, 'x');
const std::string kForeignBytes = std::string(10 << 20, 'y') + " another product's settings";

const BusyFile kBusyFiles[] = {
    {"LockHeldByAnotherProgram", settingsDocument({{"other", "1"}, {"zoom", "100"}}), true, "", false,
     settingsDocument({{"other", "1"}, {"zoom", "200"}})},
    {"FileOpenWithoutDeleteSharing", settingsDocument({{"other", "1"}, {"zoom", "100"}}), false, "plugins.settings",
     false, settingsDocument({{"other", "1"}, {"zoom", "200"}})},
    {"CopyOpenWithoutDeleteSharing", "another product's settings", false, "plugins.settings.bak", true,
     settingsDocument({{"zoom", "200"}})},
    {"ForeignFileOpenWithoutDeleteSharing", "another product's settings", false, "plugins.settings", true,
     settingsDocument({{"zoom", "200"}})},
    {"CutOffFileOpenWithoutDeleteSharing", withoutClosingTag(settingsDocument({{"other", "1"}})), false,
     "plugins.settings", true, settingsDocument({{"other", "1"}, {"zoom", "200"}})},
    {"LargeFileOpenWithoutDeleteSharing", settingsDocument({{"other", kLongValue}, {"zoom", "100"}}), false,
     "plugins.settings", false, settingsDocument({{"other", kLongValue}, {"zoom", "200"}})},
    {"LargeForeignFileOpenWithoutDeleteSharing", kForeignBytes, false, "plugins.settings", true,
     settingsDocument({{"zoom", "200"}})},
};

// File contents compared without printing megabytes when they differ.
testing::AssertionResult sameBytes(const std::optional<std::string>& actual, const std::optional<std::string>& expected) {
    if (actual == expected) return testing::AssertionSuccess();
    if (!actual || !expected) return testing::AssertionFailure() << (actual ? "a file is there" : "no file is there");
    const auto at = std::mismatch(actual->begin(), actual->end(), expected->begin(), expected->end()).first;
    const std::size_t offset = static_cast<std::size_t>(at - actual->begin());
    return testing::AssertionFailure() << actual->size() << " bytes instead of " << expected->size()
                                       << ", first different at " << offset << ": "
                                       << testing::PrintToString(actual->substr(offset, 60));
}

class ZoomBusyTest : public ZoomTest, public ::testing::WithParamInterface<BusyFile> {};

// While the file is busy the zoom still changes at every key, but no key waits for the
// file: a burst of keys must not queue one wait behind the other, whichever file is busy,
// however large, and whether or not the file must be copied first. Nothing is written
// meanwhile, not even the copy; the entry is written at the first key after the other
// program lets go.
TEST_P(ZoomBusyTest, KeysDoNotQueueBehindABusyFile) {
    const BusyFile& c = GetParam();
    writeBytes(settingsFile(), c.text);
    const std::filesystem::path held = settingsFile().parent_path() / c.heldOpen;
    const std::filesystem::path copy = settingsCopy();
    if (*c.heldOpen && !std::filesystem::exists(held)) writeBytes(held, "an older copy");
    std::unique_ptr<ChildProcess> holder;
    if (c.holdLock) {
        holder = holdLock(settingsFile());
        ASSERT_TRUE(holder);
    }
    std::optional<OpenHandle> open;
    if (*c.heldOpen) open.emplace(held, FILE_SHARE_READ);
    ASSERT_TRUE(!open || open->open());
    const auto heldBytes = *c.heldOpen ? readBytes(held) : std::nullopt;
    const auto copyBefore = readBytes(copy);

    int calls = 0;
    const int id = vexo::addZoomListener([&] { ++calls; });
    // Twenty keys 20 ms apart; each waiting a second for the file would take over 20 s.
    auto keys = std::async(std::launch::async, [] {
        int percent = 0;
        for (int i = 0; i < 20; ++i) {
            percent = vexo::stepZoom(+1, 1.0f);
            Sleep(20);
        }
        return percent;
    });
    const bool returnedWhileBusy = keys.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    const bool holderAlive = holder && !holder->wait(0);
    const auto copyWhileBusy = readBytes(copy);
    if (holder) holder->kill();
    open.reset();
    EXPECT_TRUE(returnedWhileBusy) << "the keys waited for the busy file one after the other";
    EXPECT_EQ(holderAlive, c.holdLock);
    EXPECT_EQ(keys.get(), 200);
    EXPECT_EQ(calls, 4) << "the window still zooms at every key";
    EXPECT_TRUE(sameBytes(readBytes(settingsFile()), c.text)) << "written while the file was busy";
    if (*c.heldOpen) {
        EXPECT_TRUE(sameBytes(readBytes(held), heldBytes));
    }
    EXPECT_TRUE(sameBytes(copyWhileBusy, copyBefore)) << "the copy was written while the file was busy";

    EXPECT_EQ(vexo::stepZoom(+1, 1.0f), 200);
    EXPECT_TRUE(sameBytes(readBytes(settingsFile()), c.after))
        << "the first key after the file is free stores the zoom shown";
    if (c.copied) {
        EXPECT_TRUE(sameBytes(readBytes(copy), c.text));
    }
    vexo::resetZoomForTesting();
    EXPECT_EQ(vexo::zoomPercent(), 200);
    vexo::removeZoomListener(id);
}

INSTANTIATE_TEST_SUITE_P(Zoom, ZoomBusyTest, ::testing::ValuesIn(kBusyFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Ways the program stores a step that found the file busy when no key follows: the main
// loop's retries, and the window's close.
struct LaterStore {
    const char* name;
    bool (*store)(const std::filesystem::path& settings);
};

void PrintTo(const LaterStore& c, std::ostream* os) { *os << c.name; }

const LaterStore kLaterStores[] = {
    {"RetriedByTheMainLoop",
     [](const std::filesystem::path& settings) {
         // As the main loop does between its passes.
         for (int waited = 0; waited < 5000; waited += 15) {
             vexo::retryUnsavedZoom();
             if (readBytes(settings).value_or("").find("\"175\"") != std::string::npos) return true;
             Sleep(15);
         }
         return false;
     }},
    {"WhenTheWindowCloses", [](const std::filesystem::path&) { return vexo::saveUnsavedZoom(); }},
};

class ZoomLaterTest : public ZoomTest, public ::testing::WithParamInterface<LaterStore> {};

// Keys pressed while another program holds the lock zoom the window at once; the zoom it
// shows last reaches the file once the lock is free, without another key.
TEST_P(ZoomLaterTest, StepTakenWhileBusyIsStoredWithoutAnotherKey) {
    const std::string before = settingsDocument({{"other", "1"}, {"zoom", "auto"}});
    writeBytes(settingsFile(), before);
    const auto holder = holdLock(settingsFile());
    ASSERT_TRUE(holder);
    for (int i = 0; i < 3; ++i) vexo::stepZoom(+1, 1.0f);
    EXPECT_EQ(readBytes(settingsFile()), before);
    holder->kill();

    EXPECT_TRUE(GetParam().store(settingsFile()));
    EXPECT_EQ(readBytes(settingsFile()), settingsDocument({{"other", "1"}, {"zoom", "175"}}));
    EXPECT_TRUE(vexo::saveUnsavedZoom()) << "nothing is left to store";
    vexo::resetZoomForTesting();
    EXPECT_EQ(vexo::zoomPercent(), 175) << "the next start shows the zoom the window showed";
}

INSTANTIATE_TEST_SUITE_P(Zoom, ZoomLaterTest, ::testing::ValuesIn(kLaterStores),
                         [](const auto& info) { return std::string(info.param.name); });

// A reader as scanners, backup tools and the maker's products open the file: it shares
// reading, writing and deletion, so the check cannot see it, and the system still refuses
// to replace the file while it reads.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Another program that keeps the settings file busy until it lets go: it holds the lock,
// or has the file open without sharing its deletion.
class BusyHolder {
public:
    BusyHolder(const std::filesystem::path& settings, bool lock) {
        if (lock) {
            process_ = holdLock(settings);
        } else {
            file_ = std::make_unique<OpenHandle>(settings, FILE_SHARE_READ);
        }
    }

    bool holding() const { return process_ || (file_ && file_->open()); }

    void release() {
        if (process_) process_->kill();
        process_.reset();
        file_.reset();
    }

private:
    std::unique_ptr<ChildProcess> process_;
    std::unique_ptr<OpenHandle> file_;
};

// One pass of the program's main loop, as far as the zoom is concerned.
void mainLoopPass() {
    vexo::retryUnsavedZoom();
    Sleep(15);
}

// Main-loop passes for the given time.
void passesFor(std::chrono::milliseconds time) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < time) mainLoopPass();
}

// The exit code of another copy of the program, or nothing when it has not ended within
// about half a minute; with `passes` the main loop runs meanwhile.
std::optional<DWORD> exitOf(ChildProcess& otherCopy, bool passes) {
    std::optional<DWORD> exit;
    for (int pass = 0; pass < 2000 && !exit; ++pass) {
        if (passes) {
            mainLoopPass();
        } else {
            Sleep(15);
        }
        exit = otherCopy.wait(0);
    }
    return exit;
}

class ZoomOrderTest : public ZoomTest, public ::testing::WithParamInterface<bool> {};

// A step that waited for the file goes in the moment the file is free, as it would had
// the key waited for the file: before a key that another copy of the program, already
// running, takes 50 ms after it saw the release, whose zoom is then the one the file
// keeps and the next start shows.
TEST_P(ZoomOrderTest, WaitingStepGoesInBeforeALaterKeyElsewhere) {
    const std::string before = settingsDocument({{"other", "1"}, {"zoom", "auto"}});
    writeBytes(settingsFile(), before);
    const std::filesystem::path go = dir_.path() / "go";
    const std::filesystem::path ready = dir_.path() / "ready";
    ChildProcess otherCopy({"set-zoom-on", utf8(go.wstring()), "150", utf8(ready.wstring())});
    ASSERT_TRUE(otherCopy.started());
    ASSERT_TRUE(waitForFile(ready)) << "the other copy did not start";
    BusyHolder holder(settingsFile(), GetParam());
    ASSERT_TRUE(holder.holding());

    EXPECT_EQ(vexo::stepZoom(+1, 1.0f), 125);
    for (int pass = 0; pass < 5; ++pass) mainLoopPass();
    EXPECT_EQ(readBytes(settingsFile()), before) << "written while the file was busy";

    holder.release();
    writeBytes(go, "");
    EXPECT_EQ(exitOf(otherCopy, true), std::optional<DWORD>(0));
    EXPECT_TRUE(vexo::saveUnsavedZoom()) << "the window's close found a step still waiting";
    EXPECT_EQ(readBytes(settingsFile()), settingsDocument({{"other", "1"}, {"zoom", "150"}}));
    vexo::resetZoomForTesting();
    EXPECT_EQ(vexo::zoomPercent(), 150) << "the next start shows another zoom than the last key's";
}

// A try that finds the file held reads nothing and sets no pause: however long the step
// waited, it goes in at the first pass after the release.
TEST_P(ZoomOrderTest, StepBehindAHolderGoesInAtTheFirstPassAfterTheRelease) {
    const std::string before = settingsDocument({{"other", "1"}, {"zoom", "auto"}});
    writeBytes(settingsFile(), before);
    BusyHolder holder(settingsFile(), GetParam());
    ASSERT_TRUE(holder.holding());
    EXPECT_EQ(vexo::stepZoom(+1, 1.0f), 125);
    passesFor(std::chrono::seconds(3));
    EXPECT_EQ(readBytes(settingsFile()), before) << "written while the file was busy";

    holder.release();
    vexo::retryUnsavedZoom();
    EXPECT_EQ(readBytes(settingsFile()), settingsDocument({{"other", "1"}, {"zoom", "125"}}))
        << "the first pass after the release left the step waiting";
}

INSTANTIATE_TEST_SUITE_P(Zoom, ZoomOrderTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "LockHeldByAnotherProgram" : "FileOpenWithoutDeleteSharing");
});

// Bytes read through the program's file calls while it lives.
class ReadCounter {
public:
    ReadCounter() {
        bytes_ = 0;
        vexo::fileCalls().readFile = [](HANDLE file, LPVOID buffer, DWORD size, LPDWORD got,
                                        LPOVERLAPPED overlapped) -> BOOL {
            const BOOL ok = ::ReadFile(file, buffer, size, got, overlapped);
            if (ok && got) bytes_ += *got;
            return ok;
        };
    }
    ReadCounter(const ReadCounter&) = delete;
    ReadCounter& operator=(const ReadCounter&) = delete;
    ~ReadCounter() { vexo::fileCalls().readFile = ::ReadFile; }

    std::uint64_t bytes() const { return bytes_; }

private:
    static inline std::atomic<std::uint64_t> bytes_{0};
};

// Waiting does not mend a file that cannot be replaced while nobody holds it (here a folder
// takes the temporary file's name), and each try reads the whole file: the main loop
// leaves the step to the next key and the close, and the close tries it once without
// waiting for it.
TEST_F(ZoomTest, FileThatCannotBeReplacedIsNotTriedAgainAndAgain) {
    const std::string text = settingsDocument({{"other", kLongValue}, {"zoom", "100"}});
    writeBytes(settingsFile(), text);
    std::filesystem::create_directory(settingsFile().wstring() + L".tmp");
    const ReadCounter reads;

    EXPECT_EQ(vexo::stepZoom(+1, 1.0f), 125);
    const std::uint64_t afterKey = reads.bytes();
    EXPECT_GE(afterKey, text.size()) << "the key did not try the file";
    passesFor(std::chrono::seconds(20));
    EXPECT_LE(reads.bytes() - afterKey, text.size()) << "the main loop read the file again and again";

    const MoveCounter moves;
    const std::uint64_t beforeClose = reads.bytes();
    EXPECT_FALSE(vexo::saveUnsavedZoom());
    EXPECT_EQ(reads.bytes() - beforeClose, text.size()) << "the close tries the file once";
    EXPECT_EQ(moves.count(), 0) << "the close waited for the file";
    EXPECT_TRUE(sameBytes(readBytes(settingsFile()), text));
}

class ZoomReaderTest : public ZoomTest {
protected:
    const std::string before_ = settingsDocument({{"other", "1"}, {"zoom", "auto"}});

    std::string withZoom(const char* zoom) const { return settingsDocument({{"other", "1"}, {"zoom", zoom}}); }

    // Main-loop passes until the file holds the text, or the time is up.
    void passesUntilTheFileHolds(const std::string& text, std::chrono::seconds limit) const {
        const auto start = std::chrono::steady_clock::now();
        while (readBytes(settingsFile()) != text && std::chrono::steady_clock::now() - start < limit) mainLoopPass();
    }

    // A key up to `expected` while a reader that shares deletion has the file open: the
    // move is refused.
    void keyWhileRead(OpenHandle& reader, int expected = 125) {
        ASSERT_TRUE(reader.open());
        const std::optional<std::string> before = readBytes(settingsFile());
        EXPECT_EQ(vexo::stepZoom(+1, 1.0f), expected);
        EXPECT_EQ(readBytes(settingsFile()), before) << "replaced while a reader had the file open";
    }
};

class ZoomReaderOrderTest : public ZoomReaderTest, public ::testing::WithParamInterface<bool> {};

// A step that met a reader is tried again; a try that finds the zoom another program
// stored after the key leaves it there, at the main loop's retries and at the close, and
// the next start shows it. The other program stores while the main loop goes on (its zoom
// follows the step's), or before the loop's next pass (the step's retry finds it).
TEST_P(ZoomReaderOrderTest, ZoomStoredElsewhereAfterTheKeyIsKept) {
    writeBytes(settingsFile(), before_);
    {
        OpenHandle reader(settingsFile(), kShareAll);
        keyWhileRead(reader);
        passesFor(std::chrono::milliseconds(75));
    }
    ChildProcess otherCopy({"set-zoom", "1"});  // stores 150
    ASSERT_TRUE(otherCopy.started());
    EXPECT_EQ(exitOf(otherCopy, GetParam()), std::optional<DWORD>(0));
    passesFor(std::chrono::seconds(1));
    EXPECT_EQ(readBytes(settingsFile()), withZoom("150")) << "the main loop wrote an older step over it";
    EXPECT_TRUE(vexo::saveUnsavedZoom()) << "the window's close found a step still waiting";
    EXPECT_EQ(readBytes(settingsFile()), withZoom("150")) << "the close wrote an older step over it";
    EXPECT_EQ(vexo::zoomPercent(), 125) << "the window keeps showing its own zoom";
    vexo::resetZoomForTesting();
    EXPECT_EQ(vexo::zoomPercent(), 150);
}

INSTANTIATE_TEST_SUITE_P(Zoom, ZoomReaderOrderTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "WhileTheLoopRuns" : "BeforeTheNextPass");
});

// A reader that leaves delays the step by a moment, not by the half minute given to a file
// that cannot be written.
TEST_F(ZoomReaderTest, StepGoesInSoonAfterTheReaderLeaves) {
    writeBytes(settingsFile(), before_);
    {
        OpenHandle reader(settingsFile(), kShareAll);
        keyWhileRead(reader);
        passesFor(std::chrono::milliseconds(300));
        EXPECT_EQ(readBytes(settingsFile()), before_);
    }
    passesUntilTheFileHolds(withZoom("125"), std::chrono::seconds(2));
    EXPECT_EQ(readBytes(settingsFile()), withZoom("125")) << "the step was not tried again soon after the reader left";
    EXPECT_TRUE(vexo::saveUnsavedZoom()) << "nothing is left to store";
}

// A new key starts the pauses again at the shortest: a reader that stayed long enough for
// them to grow, and leaves just after the key, delays the new step by a moment only.
TEST_F(ZoomReaderTest, NewKeyStartsThePausesAgain) {
    writeBytes(settingsFile(), before_);
    {
        OpenHandle reader(settingsFile(), kShareAll);
        keyWhileRead(reader);
        // Tries after 0.1, 0.2, 0.4, 0.8 and 1.6 s of pauses: the next pause is over 3 s.
        passesFor(std::chrono::milliseconds(3500));
        keyWhileRead(reader, 150);
    }
    passesUntilTheFileHolds(withZoom("150"), std::chrono::seconds(2));
    EXPECT_EQ(readBytes(settingsFile()), withZoom("150")) << "the new step waited out the grown pause";
}

// What another program, or this program itself, writes into the file after a step met a
// reader and before its next try: a zoom that every product reads as another makes the
// step give way, another spelling of the step's first read's zoom does not.
struct WriteMeanwhile {
    const char* name;
    std::string before;  // the file at the key
    int step;            // the zoom the key steps up to
    void (*write)(const std::filesystem::path& settings);
    std::string after;  // the file once the window closed
    int nextStart;      // the zoom the next start shows
};

void PrintTo(const WriteMeanwhile& c, std::ostream* os) { *os << c.name; }

const WriteMeanwhile kWritesMeanwhile[] = {
    {"SameZoomSpelledOtherwise", settingsDocument({{"other", "1"}, {"zoom", "150"}}), 175,
     [](const std::filesystem::path& settings) {
         writeBytes(settings, settingsDocument({{"other", "1"}, {"zoom", "150%"}}));
     },
     settingsDocument({{"other", "1"}, {"zoom", "175"}}), 175},
    {"AnotherZoom", settingsDocument({{"other", "1"}, {"zoom", "150"}}), 175,
     [](const std::filesystem::path& settings) {
         writeBytes(settings, settingsDocument({{"other", "1"}, {"zoom", "200"}}));
     },
     settingsDocument({{"other", "1"}, {"zoom", "200"}}), 200},
    // Another format, which the language write turns into a fresh document: it keeps the
    // zoom the program reads, spelled as the program writes it.
    {"OwnLanguageWriteRespellsTheZoom", "<VALUE name=\"zoom\" val=\" 125\"/>", 150,
     [](const std::filesystem::path&) { vexo::setLanguage("de", true); },
     settingsDocument({{"language", "de"}, {"zoom", "150"}}), 150},
};

class ZoomWriteMeanwhileTest : public ZoomReaderTest, public ::testing::WithParamInterface<WriteMeanwhile> {};

TEST_P(ZoomWriteMeanwhileTest, OnlyAnotherZoomMakesTheStepGiveWay) {
    const WriteMeanwhile& c = GetParam();
    writeBytes(settingsFile(), c.before);
    {
        OpenHandle reader(settingsFile(), kShareAll);
        keyWhileRead(reader, c.step);
    }
    c.write(settingsFile());
    passesFor(std::chrono::seconds(1));
    EXPECT_TRUE(vexo::saveUnsavedZoom()) << "the window's close found a step still waiting";
    EXPECT_EQ(readBytes(settingsFile()), c.after);
    EXPECT_EQ(vexo::zoomPercent(), c.step) << "the window keeps showing its own zoom";
    vexo::resetZoomForTesting();
    EXPECT_EQ(vexo::zoomPercent(), c.nextStart);
}

INSTANTIATE_TEST_SUITE_P(Zoom, ZoomWriteMeanwhileTest, ::testing::ValuesIn(kWritesMeanwhile),
                         [](const auto& info) { return std::string(info.param.name); });

// The window closes while the reader has the file open: the close waits for it as for a
// holder it can see.
TEST_F(ZoomReaderTest, CloseWaitsForAReaderThatLeaves) {
    writeBytes(settingsFile(), before_);
    OpenHandle reader(settingsFile(), kShareAll);
    keyWhileRead(reader);
    auto leaving = std::async(std::launch::async, [&reader] {
        Sleep(300);
        reader.close();
    });
    EXPECT_TRUE(vexo::saveUnsavedZoom());
    leaving.get();
    EXPECT_EQ(readBytes(settingsFile()), withZoom("125"));
    vexo::resetZoomForTesting();
    EXPECT_EQ(vexo::zoomPercent(), 125) << "the next start lost the window's zoom";
}

// A reader that never leaves: the pause between tries grows, so a large file is read
// about once per half minute in the long run, and the close waits its second for it.
TEST_F(ZoomReaderTest, ReaderThatNeverLeavesCostsLittle) {
    const std::string text = settingsDocument({{"other", kLongValue}, {"zoom", "100"}});
    writeBytes(settingsFile(), text);
    OpenHandle reader(settingsFile(), kShareAll);
    ASSERT_TRUE(reader.open());
    const ReadCounter reads;
    EXPECT_EQ(vexo::stepZoom(+1, 1.0f), 125);
    const std::uint64_t afterKey = reads.bytes();
    EXPECT_GE(afterKey, text.size()) << "the key did not try the file";
    passesFor(std::chrono::seconds(60));
    EXPECT_LE(reads.bytes() - afterKey, 12 * text.size()) << "the main loop read the file again and again";
    EXPECT_GE(reads.bytes() - afterKey, 5 * text.size()) << "the main loop gave up on a reader";

    const std::uint64_t beforeClose = reads.bytes();
    EXPECT_FALSE(vexo::saveUnsavedZoom());
    EXPECT_EQ(reads.bytes() - beforeClose, text.size()) << "the close reads the file once and waits for the reader";
    EXPECT_TRUE(sameBytes(readBytes(settingsFile()), text));
    EXPECT_EQ(vexo::zoomPercent(), 125);
}

// A file that needed a copy needs none once the step is written: the next step does not
// wait for the copy, which another program may keep open as long as it likes.
TEST_F(ZoomTest, StepAfterACopyDoesNotWaitForTheCopy) {
    const std::string cutOff = withoutClosingTag(settingsDocument({{"other", "1"}}));
    writeBytes(settingsFile(), cutOff);
    EXPECT_EQ(vexo::stepZoom(+1, 1.0f), 125);
    const std::filesystem::path copy = settingsCopy();
    EXPECT_EQ(readBytes(copy), cutOff);
    EXPECT_EQ(readBytes(settingsFile()), settingsDocument({{"other", "1"}, {"zoom", "125"}}));

    OpenHandle copyReader(copy, FILE_SHARE_READ);
    ASSERT_TRUE(copyReader.open());
    EXPECT_EQ(vexo::stepZoom(+1, 1.0f), 150);
    EXPECT_EQ(readBytes(settingsFile()), settingsDocument({{"other", "1"}, {"zoom", "150"}}))
        << "the step waited for a copy it does not need";
    EXPECT_TRUE(vexo::saveUnsavedZoom());
}

// A step that gave way to the zoom another program stored leaves no copy to wait for:
// that program wrote a fresh document, which the next step edits in place however long a
// backup tool keeps the copy of the damaged file open.
TEST_F(ZoomReaderTest, StepAfterAStepThatGaveWayDoesNotWaitForTheCopy) {
    const std::string cutOff = withoutClosingTag(settingsDocument({{"other", "1"}}));
    writeBytes(settingsFile(), cutOff);
    {
        OpenHandle reader(settingsFile(), kShareAll);
        keyWhileRead(reader);
    }
    const std::filesystem::path copy = settingsCopy();
    EXPECT_EQ(readBytes(copy), cutOff) << "the key made no copy";
    ChildProcess otherCopy({"set-zoom", "1"});  // stores 150
    ASSERT_TRUE(otherCopy.started());
    EXPECT_EQ(otherCopy.wait(30000), std::optional<DWORD>(0));
    passesFor(std::chrono::seconds(1));
    EXPECT_EQ(readBytes(settingsFile()), withZoom("150")) << "the step did not give way";

    OpenHandle copyReader(copy, FILE_SHARE_READ);
    ASSERT_TRUE(copyReader.open());
    EXPECT_EQ(vexo::stepZoom(-1, 1.0f), 100);
    EXPECT_EQ(readBytes(settingsFile()), withZoom("100")) << "the step waited for a copy the file no longer needs";
    EXPECT_TRUE(vexo::saveUnsavedZoom());
    vexo::resetZoomForTesting();
    EXPECT_EQ(vexo::zoomPercent(), 100);
}

// While a step waits for a held copy, the check does not open the settings file itself:
// each open of it for deletion would turn away another program that opens the file
// sharing only its reading.
TEST_F(ZoomTest, StepWaitingForTheCopyLeavesTheFileAlone) {
    writeBytes(settingsFile(), "another product's settings");
    const std::filesystem::path copy = settingsCopy();
    writeBytes(copy, "an older copy");
    {
        OpenHandle copyHolder(copy, FILE_SHARE_READ);
        ASSERT_TRUE(copyHolder.open());
        EXPECT_EQ(vexo::stepZoom(+1, 1.0f), 125);
        std::atomic<bool> looping{true};
        auto loop = std::async(std::launch::async, [&looping] {
            passesFor(std::chrono::seconds(2));
            looping = false;
        });
        int opens = 0;
        int refused = 0;
        while (looping) {
            OpenHandle reader(settingsFile(), FILE_SHARE_READ);
            ++opens;
            if (!reader.open()) ++refused;
        }
        loop.get();
        EXPECT_EQ(refused, 0) << "of " << opens << " opens of the file sharing only its reading";
        EXPECT_EQ(readBytes(settingsFile()), "another product's settings");
    }
    EXPECT_TRUE(vexo::saveUnsavedZoom());
    EXPECT_EQ(readBytes(settingsFile()), settingsDocument({{"zoom", "125"}}));
    EXPECT_EQ(readBytes(copy), "another product's settings");
}

// Another product writes an entry of its own under the lock all the time, and a third one
// now and then holds the lock for longer: one key is pressed while it holds it and one
// after. When the window closes, the file holds the zoom the window shows and every one
// of the other product's writes.
TEST_F(ZoomTest, StepsAmidAnotherProductsWritesAreKept) {
    writeBytes(settingsFile(), settingsDocument({{"other.counter", "0"}, {"zoom", "auto"}}));
    ChildProcess counter({"count-up", utf8(settingsFile().wstring())});
    ASSERT_TRUE(counter.started());
    for (int cycle = 0; cycle < 15; ++cycle) {
        SCOPED_TRACE(cycle);
        const int direction = cycle % 2 == 0 ? +1 : -1;
        const auto holder = holdLock(settingsFile());
        ASSERT_TRUE(holder);
        vexo::stepZoom(direction, 1.0f);
        holder->kill();
        vexo::stepZoom(direction, 1.0f);
    }
    // The window closes while the other product goes on writing.
    EXPECT_TRUE(vexo::saveUnsavedZoom());
    writeBytes(dir_.path() / "stop", "");
    const std::optional<DWORD> increments = counter.wait(30000);
    ASSERT_TRUE(increments);
    const std::string text = readBytes(settingsFile()).value_or("");
    EXPECT_EQ(vexo::storedZoomPercent(text), vexo::zoomPercent());
    EXPECT_EQ(vexo::settingValue(text, "other.counter"), std::to_string(*increments))
        << "a write of the other product was lost";
}

}  // namespace
