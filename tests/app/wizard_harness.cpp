// The wizard test fixture: pinned environment, a fresh output folder, input helpers.
#include "tests/app/wizard_harness.h"

#include "prefs/language.h"
#include "prefs/test_hooks.h"
#include "prefs/utf.h"
#include "tests/toolkit/root_support.h"

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace vexospende::testing {

// Reads the variable in two calls. With no buffer the first returns the size needed including the
// terminating null, or 0 when the variable is absent, which leaves `saved` unset. The second
// returns the length without the null, and the resize trims the string to it.
EnvPin::EnvPin(const wchar_t* variable) : name(variable) {
    const DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (size > 0) {
        std::wstring value(size, L'\0');
        const DWORD length = GetEnvironmentVariableW(name.c_str(), value.data(), size);
        value.resize(length);
        saved = value;
    }
}

// Puts back the value read at construction, or deletes the variable when there was none. set and
// clear change only the live environment, so a test may call them any number of times.
EnvPin::~EnvPin() { SetEnvironmentVariableW(name.c_str(), saved ? saved->c_str() : nullptr); }

void EnvPin::set(const std::wstring& value) { SetEnvironmentVariableW(name.c_str(), value.c_str()); }

void EnvPin::clear() { SetEnvironmentVariableW(name.c_str(), nullptr); }

// Packs a short message low byte first: the status nibble with the zero-based channel in the low
// nibble, then the data bytes at bits 8 and 16. Channels run 1 to 16 and data 0 to 127, and
// nothing is masked. For example, ccMessage(1, 7, 100) gives 0xB0 | 0x700 | 0x640000 = 0x6407B0.
DWORD_PTR ccMessage(int channel, int number, int value) {
    return static_cast<DWORD_PTR>((0xB0 | (channel - 1)) | (number << 8) | (value << 16));
}

DWORD_PTR noteOnMessage(int channel, int note, int velocity) {
    return static_cast<DWORD_PTR>((0x90 | (channel - 1)) | (note << 8) | (velocity << 16));
}

DWORD_PTR programMessage(int channel, int number) {
    return static_cast<DWORD_PTR>((0xC0 | (channel - 1)) | (number << 8));
}

// Splits the 14-bit value into its low 7 bits (first data byte) and its high 7 bits (second data
// byte): 8192 gives 0 and 64, and 16383 gives 127 and 127.
DWORD_PTR bendMessage(int channel, int value14) {
    return static_cast<DWORD_PTR>((0xE0 | (channel - 1)) | ((value14 & 0x7F) << 8) | ((value14 >> 7) << 16));
}

DWORD_PTR pressureMessage(int channel, int value) {
    return static_cast<DWORD_PTR>((0xD0 | (channel - 1)) | (value << 8));
}

// A string that fails to convert becomes an empty wide string, not an error.
std::wstring widen(const std::string& utf8) { return vexo::utf8ToUtf16(utf8).value_or(std::wstring()); }

// Binary mode keeps line endings as written, so tests can compare bytes. A missing file yields an
// empty string.
std::string readWholeFile(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The error_code overload turns a failed check into false instead of an exception.
bool fileExists(const std::wstring& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(path), error);
}

namespace {

// Builds the folder name Suite.Test for the running test. Parameterised suites put '/' into the
// names, which would make nested folders, so each '/' becomes '_'.
std::string currentTestName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    return name;
}

}  // namespace

WizardTest::WizardTest() {
    // What the toolkit and the language choice would otherwise take from the machine.
    for (const char* name : {"VEXO_FONT_HINT", "VEXO_GUI_NOCACHE", "VEXO_GUI_SINGLERECT", "VEXO_GUI_DEBUGRECTS",
                             "VEXO_GUI_NOLAYER", "VEXO_GUI_TIMING"}) {
        vexo::testing::setSwitch(name, nullptr);
    }
    // Every test starts in English before any widget exists; the destructor undoes the choice.
    vexo::setLanguage("en", false);
    pretendWine(false);

    // Absolute, since a test may change the current folder.
    const char* base = std::getenv("VEXO_TEST_OUTPUT_DIR");
    // An unset or empty VEXO_TEST_OUTPUT_DIR falls back to the current folder at construction
    // time.
    const std::string root = base != nullptr && *base != '\0' ? base : std::filesystem::current_path().string();
    outDir = root + "/wizard-out/" + currentTestName();
    outDirWide = widen(outDir);
    std::error_code error;
    // Removing the folder first makes it empty even after an earlier run. The error_code overloads
    // keep both calls from throwing.
    std::filesystem::remove_all(std::filesystem::path(outDirWide), error);
    std::filesystem::create_directories(std::filesystem::path(outDirWide), error);
    // Reports are saved under VEXO_SPENDE_OUT, which is what lets the scenario tests read them
    // back through outDir.
    spendeOut.set(outDirWide);
    // Never reached while VEXO_SPENDE_OUT is set; pinned so that no test writes into the
    // real profile.
    userProfile.set(outDirWide + L"\\profile");
}

// Runs before the members' destructors, so the wizard and its widgets are gone before the driver,
// the language choice and the shell driver are put back. It also runs before the EnvPin members
// restore the environment.
WizardTest::~WizardTest() {
    harness.reset();
    driver.reset();
    vexo::resetLanguageChoiceForTesting();
    shellDriver() = savedShell;
}

void WizardTest::pretendWine(bool wine) {
    // Unary plus turns each captureless lambda into a plain function pointer, which gives both
    // branches of the conditional the same type.
    shellDriver().underWine = wine ? +[] { return true; } : +[] { return false; };
}

void WizardTest::plugIn(std::vector<FakeMidiDriver::Device> devices) {
    driver = std::make_unique<FakeMidiDriver>(std::move(devices));
}

// The hook captures `this` and reads mailOpens on every call, so a test can change the answer
// after the wizard has started. The hooks must not outlive the fixture.
ui::AppHooks WizardTest::capturingHooks() {
    ui::AppHooks hooks;
    hooks.openUrl = [this](const std::string& link) {
        links.push_back(link);
        return mailOpens;
    };
    return hooks;
}

// Keeps a raw pointer to the app before the harness takes ownership of it; `wizard` is valid only
// while `harness` lives.
void WizardTest::startWizard(ui::AppHooks hooks) {
    auto app = std::make_unique<ui::SpendeApp>(std::move(hooks));
    wizard = app.get();
    // Reports carry the date: one fixed day makes file names and contents exact.
    wizard->donation.dateFn = [] { return std::string("2024-03-09"); };
    harness = std::make_unique<WidgetHarness>(std::move(app));
    tick();
}

// Clicks the centre of the widget's global rectangle.
void WizardTest::clickOn(const vexo::Widget& widget) {
    const vexo::Rect r = widget.globalRect();
    harness->click(r.x + r.w / 2.0f, r.y + r.h / 2.0f);
}

// End puts the caret after any existing text. Each byte goes out as its own character event, and
// the unsigned char cast keeps bytes above 0x7F from becoming negative.
void WizardTest::typeInto(const vexo::Widget& field, const std::string& text) {
    clickOn(field);
    harness->key(vexo::kHostKeyEnd);
    for (const char c : text) {
        harness->type(static_cast<unsigned char>(c));
    }
}

// Ctrl+A then Delete empties the field whatever it held, so an empty `text` simply clears it.
void WizardTest::retype(const vexo::Widget& field, const std::string& text) {
    clickOn(field);
    harness->shortcut('a');
    harness->key(vexo::kHostKeyDelete);
    for (const char c : text) {
        harness->type(static_cast<unsigned char>(c));
    }
}

// Advances the fake clock before ticking, so the Root sees `ms` pass; tick() moves 20 ms.
void WizardTest::tick(double ms) {
    harness->clock.advance(ms);
    harness->root->tick(harness->clock.now);
}

// Steps in 20 ms ticks until at least `ms` has passed: 3100 gives 155 ticks, and a remainder
// rounds up (30 gives two ticks, 40 ms).
void WizardTest::tickFor(double ms) {
    for (double done = 0.0; done < ms; done += 20.0) {
        tick(20.0);
    }
}

// Waiting for delivery before the tick lands the whole batch in one pass.
void WizardTest::play(const std::vector<DWORD_PTR>& messages) {
    driver->post(messages);
    driver->waitUntilDelivered();
    tick();
}

void WizardTest::startCapture(const std::string& name) {
    retype(*wizard->nameInput, name);
    clickOn(*wizard->consentCheck);
    clickOn(*wizard->startButton);
}

// Each Next moves on one group; from the last group it leaves page 1 for the Send page, which ends
// the loop.
void WizardTest::finishCapture() {
    while (wizard->page == 1) {
        clickOn(*wizard->nextButton);
    }
}

void WizardTest::captureLongRecord() {
    startCapture("Long Pad 64");
    // Plays `count` messages built from their index, then presses Next, so each call fills one
    // capture step.
    const auto group = [this](int count, auto message) {
        std::vector<DWORD_PTR> messages;
        for (int n = 0; n < count; ++n) {
            messages.push_back(message(n));
        }
        play(messages);
        clickOn(*wizard->nextButton);
    };
    // Five groups for the five steps. CC numbers start at 1 (n + 1) and notes at 0; the last step
    // gets 16 CCs on channel 4.
    group(64, [](int n) { return ccMessage(1, n + 1, 64); });
    group(64, [](int n) { return ccMessage(2, n + 1, 64); });
    group(64, [](int n) { return noteOnMessage(10, n, 100); });
    group(64, [](int n) { return noteOnMessage(3, n, 100); });
    group(16, [](int n) { return ccMessage(4, n + 1, 64); });
}

}  // namespace vexospende::testing
