// The step tabs in every interface language: the names from the catalogue, shown in
// capitals.
#include "app/widgets/step_bar.h"

#include "app/ui/app_translations.h"
#include "app/ui/tr.h"
#include "prefs/language.h"
#include "prefs/test_hooks.h"
#include "prefs/translation.h"
#include "tests/app/case_name.h"
#include "tests/app/widget_harness.h"
#include "tests/toolkit/pixel_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vexospende::ui::StepBar;

// The step names of every interface language, in capitals as the bar shows them. Greek
// capitals drop the tonos; German sharp s becomes SS.
struct CapitalsCase {
    const char* name;
    const char* shown[3];
};

constexpr CapitalsCase kCapitals[] = {
    {"bg", {"1  УСТРОЙСТВО", "2  ЗАСИЧАНЕ", "3  ИЗПРАЩАНЕ"}},
    {"cs", {"1  ZAŘÍZENÍ", "2  ZÁZNAM", "3  ODESLÁNÍ"}},
    {"da", {"1  ENHED", "2  REGISTRERING", "3  SEND"}},
    {"de", {"1  GERÄT", "2  ERFASSEN", "3  SENDEN"}},
    {"el", {"1  ΣΥΣΚΕΥΗ", "2  ΚΑΤΑΓΡΑΦΗ", "3  ΑΠΟΣΤΟΛΗ"}},
    {"en", {"1  DEVICE", "2  CAPTURE", "3  SEND"}},
    {"es", {"1  DISPOSITIVO", "2  CAPTURA", "3  ENVÍO"}},
    {"et", {"1  SEADE", "2  TUVASTAMINE", "3  SAATMINE"}},
    {"fi", {"1  LAITE", "2  TUNNISTUS", "3  LÄHETYS"}},
    {"fr", {"1  APPAREIL", "2  CAPTURE", "3  ENVOI"}},
    {"ga", {"1  GLÉAS", "2  GABHÁIL", "3  SEOLADH"}},
    {"hr", {"1  UREĐAJ", "2  BILJEŽENJE", "3  SLANJE"}},
    {"hu", {"1  ESZKÖZ", "2  RÖGZÍTÉS", "3  KÜLDÉS"}},
    {"it", {"1  DISPOSITIVO", "2  RILEVAMENTO", "3  INVIO"}},
    {"lt", {"1  ĮRENGINYS", "2  FIKSAVIMAS", "3  SIUNTIMAS"}},
    {"lv", {"1  IERĪCE", "2  UZTVERŠANA", "3  SŪTĪŠANA"}},
    {"mt", {"1  APPARAT", "2  REĠISTRAZZJONI", "3  BGĦIT"}},
    {"nl", {"1  APPARAAT", "2  VASTLEGGEN", "3  VERZENDEN"}},
    {"pl", {"1  URZĄDZENIE", "2  PRZECHWYTYWANIE", "3  WYSYŁANIE"}},
    {"pt", {"1  DISPOSITIVO", "2  CAPTURA", "3  ENVIO"}},
    {"ro", {"1  DISPOZITIV", "2  CAPTURĂ", "3  TRIMITERE"}},
    {"sk", {"1  ZARIADENIE", "2  ZÁZNAM", "3  ODOSLANIE"}},
    {"sl", {"1  NAPRAVA", "2  ZAJEM", "3  POŠILJANJE"}},
    {"sv", {"1  ENHET", "2  REGISTRERING", "3  SKICKA"}},
};

// The wizard's step bar in one language: the names as the catalogue gives them.
class StepBarLanguage : public ::testing::TestWithParam<CapitalsCase> {
protected:
    StepBarLanguage() : harness({900.0f, 36.0f}) {
        vexo::registerTranslations(vexospende::ui::appTranslations);
        vexo::setLanguage(GetParam().name, false);
        auto made = std::make_unique<StepBar>();
        made->labels = {vexospende::ui::tr("Device"), vexospende::ui::tr("Capture"), vexospende::ui::tr("Send")};
        made->current = 1;
        bar = harness.place(std::move(made), {0.0f, 0.0f, 900.0f, 36.0f});
    }
    ~StepBarLanguage() override { vexo::resetLanguageChoiceForTesting(); }

    vexospende::testing::WidgetHarness harness;
    StepBar* bar = nullptr;
};

TEST_P(StepBarLanguage, ShowsTheStepNamesInCapitalsAndKeepsTheNames) {
    vexospende::testing::TextRecorder recorder;
    harness.paint();
    for (const char* shown : GetParam().shown) EXPECT_NE(recorder.find(shown), nullptr) << shown;
    // Display only: the names and what the bar tells assistive technology stay as written.
    EXPECT_EQ(bar->labels[1], vexospende::ui::tr("Capture"));
    EXPECT_EQ(bar->access().value, vexospende::ui::tr("Capture"));
}

INSTANTIATE_TEST_SUITE_P(Languages, StepBarLanguage, ::testing::ValuesIn(kCapitals), caseName);

// Pictures of the bar with letters beyond ASCII: a Latin script with diacritics, Greek and
// Cyrillic.
TEST(StepBarPicture, GermanGreekAndBulgarianCapitals) {
    for (const CapitalsCase& c : kCapitals) {
        const std::string language = c.name;
        if (language != "de" && language != "el" && language != "bg") continue;
        SCOPED_TRACE(language);
        vexo::registerTranslations(vexospende::ui::appTranslations);
        vexo::setLanguage(language, false);
        vexospende::testing::WidgetHarness harness({900.0f, 36.0f});
        auto made = std::make_unique<StepBar>();
        made->labels = {vexospende::ui::tr("Device"), vexospende::ui::tr("Capture"), vexospende::ui::tr("Send")};
        made->current = 1;
        harness.place(std::move(made), {0.0f, 0.0f, 900.0f, 36.0f});
        EXPECT_TRUE(vexo::testing::matchesReference(harness.paint(), "step_bar_" + language));
        vexo::resetLanguageChoiceForTesting();
    }
}

} // namespace
