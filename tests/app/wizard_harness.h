// The whole wizard on a headless Root, driven the way a user drives it: clicks, keys and
// typed text, MIDI from the stand-in driver's own thread, a mail hook that keeps every link,
// and report files in a fresh folder of their own. Every environment variable the wizard
// reads is pinned, and the language is English unless a test speaks another.
#pragma once

#include "app/midi_input.h"
#include "app/shell_driver.h"
#include "app/ui/spende_app.h"
#include "tests/app/fake_midi_driver.h"
#include "tests/app/widget_harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vexospende::testing {

// Sets an environment variable for one test and puts the old value back afterwards.
class EnvPin {
public:
    explicit EnvPin(const wchar_t* name);
    ~EnvPin();
    EnvPin(const EnvPin&) = delete;
    EnvPin& operator=(const EnvPin&) = delete;
    void set(const std::wstring& value);
    void clear();

private:
    std::wstring name;
    std::optional<std::wstring> saved;
};

// Short messages as the driver packs them: status, then the data bytes.
DWORD_PTR ccMessage(int channel, int number, int value);
DWORD_PTR noteOnMessage(int channel, int note, int velocity);
DWORD_PTR programMessage(int channel, int number);
DWORD_PTR bendMessage(int channel, int value14);
DWORD_PTR pressureMessage(int channel, int value);

std::wstring widen(const std::string& utf8);
std::string readWholeFile(const std::wstring& path);
bool fileExists(const std::wstring& path);

class WizardTest : public ::testing::Test {
protected:
    WizardTest();
    ~WizardTest() override;

    // Installs the stand-in driver with these inputs; call before startWizard.
    void plugIn(std::vector<FakeMidiDriver::Device> devices);
    // Hooks whose openUrl records the link and answers `mailOpens`.
    ui::AppHooks capturingHooks();
    void startWizard(ui::AppHooks hooks);
    void startWizard() { startWizard(capturingHooks()); }

    ui::SpendeApp& app() { return *wizard; }
    void clickOn(const vexo::Widget& widget);
    // Clicks the field and types the text, character by character, at its end.
    void typeInto(const vexo::Widget& field, const std::string& text);
    // Clicks the field, selects everything and types over it.
    void retype(const vexo::Widget& field, const std::string& text);
    void key(std::int32_t hostKey) { harness->key(hostKey); }
    // One pass of the Root's tick, `ms` after the last.
    void tick(double ms = 20.0);
    void tickFor(double ms);
    // Messages from the driver's thread, all delivered before one tick applies them.
    void play(const std::vector<DWORD_PTR>& messages);
    // Types the name, ticks the consent and presses Start.
    void startCapture(const std::string& name);
    // Presses "Next step" until the Send step shows.
    void finishCapture();
    // "Long Pad 64" with 64 knobs, faders, pads and buttons and 16 wheel controls, on the
    // Send step: its mail link is 1781 bytes plus the typed firmware.
    void captureLongRecord();

    // The shell's link limit is Windows' unless a test pretends to run under Wine (the tests
    // themselves always do).
    void pretendWine(bool wine);

    // The folder VEXO_SPENDE_OUT names (UTF-8 and wide), emptied for each test.
    std::string outDir;
    std::wstring outDirWide;
    std::vector<std::string> links;
    bool mailOpens = true;
    EnvPin spendeOut{L"VEXO_SPENDE_OUT"};
    EnvPin userProfile{L"USERPROFILE"};
    ShellDriver savedShell = shellDriver();
    std::unique_ptr<FakeMidiDriver> driver;
    std::unique_ptr<WidgetHarness> harness;
    ui::SpendeApp* wizard = nullptr;
};

}  // namespace vexospende::testing
