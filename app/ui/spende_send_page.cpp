// The Send step: the report preview, and saving, mailing and copying the report.
#include "app/addresses.h"
#include "app/mail_link.h"
#include "app/report_date.h"
#include "app/report_files.h"
#include "app/shell_open.h"
#include "app/ui/spende_app.h"
#include "app/ui/tr.h"
#include "toolkit/root.h"

namespace vexospende::ui {

namespace {

constexpr int kToneDone = 2;
constexpr int kToneWarning = 3;
constexpr int kToneError = 4;

std::string mailInstructionText() {
    return tr("1. Press 'Send by e-mail'. Your mail program opens with the text filled in.") + "\n" +
           tr("2. Read the text. Press send in your mail program, or close the mail to cancel.") + "\n" +
           trWith("No mail program? Press 'Save file' and attach the file to a mail to {0}.", kDonationAddress);
}

}  // namespace

void SpendeApp::buildSend() {
    auto choice = std::make_unique<Segmented>();
    // "JSON" names the format itself and reads the same in every language.
    choice->options = {tr("Readable"), "JSON"};
    choice->onChange = [this](int) { showPreview(); };
    formatChoice = add(2, std::move(choice));
    foundTotal = add(2, std::make_unique<Words>([this] { return totalText(); }, 14.0f, 1, false, false));
    preview = add(2, std::make_unique<TextPane>());
    mailInstructions = add(2, std::make_unique<Words>(mailInstructionText, 14.0f, 0, false, true));
    mailButton = addAct(2, tr("Send by e-mail"), [this] { sendMail(); });
    saveButton = addAct(2, tr("Save file"), [this] { saveFiles(); });
    copyButton = addAct(2, tr("Copy text"), [this] { copyText(); });
    sendBackButton = addAct(2, tr("Back"), [this] { backToLastGroup(); });
    sendStatusLine = add(2, std::make_unique<Words>([this] { return sendStatus; }, 14.0f, kToneDone, false, true));
}

void SpendeApp::layoutSend() {
    formatChoice->setRect({16.0f, 106.0f, 300.0f, 36.0f});
    foundTotal->setRect({340.0f, 114.0f, 544.0f, 24.0f});
    preview->setRect({16.0f, 152.0f, 868.0f, 292.0f});
    mailInstructions->setRect({16.0f, 452.0f, 868.0f, 66.0f});
    mailButton->setRect({16.0f, 524.0f, 270.0f, 44.0f});
    saveButton->setRect({296.0f, 524.0f, 180.0f, 44.0f});
    copyButton->setRect({486.0f, 524.0f, 180.0f, 44.0f});
    sendBackButton->setRect({734.0f, 524.0f, 150.0f, 44.0f});
    sendStatusLine->setRect({16.0f, 574.0f, 868.0f, 40.0f});
}

void SpendeApp::showPreview() {
    preview->text = formatChoice->selected != 0 ? donation.toJson() : donation.toText();
    preview->scroll = 0.0f;
    preview->repaint();
    sendStatus.clear();
    repaint();
}

void SpendeApp::setSendStatus(std::string text, int tone) {
    sendStatus = std::move(text);
    sendStatusLine->tone = tone;
    sendStatusLine->repaint();
    repaint();
}

void SpendeApp::saveFiles() {
    // The file name and both reports carry one date, also across midnight.
    const FrozenReportDate date(donation);
    const std::string base = reportBasePath(reportFolder(hooks.saveDir), fileStem());
    // The text file is written only after the JSON file; a JSON file already written stays.
    const bool saved = writeReportFile(base + ".json", donation.toJson()) &&
                       writeReportFile(base + ".txt", donation.toText());
    if (saved) {
        savedPath = base + ".json";
        setSendStatus(trWith("Saved: {0}", savedPath), kToneDone);
    } else {
        savedPath.clear();
        setSendStatus(tr("The file could not be saved."), kToneError);
    }
}

void SpendeApp::sendMail() {
    const FrozenReportDate date(donation);
    // Under Wine the shell takes shorter links than on Windows; a longer report goes as the
    // short mail with the saved files, as it does beyond the mail limit.
    const MailDraft draft =
        composeMail(kDonationAddress, donation.device, donation.toText(), fileStem() + ".json", shellLinkLimit());
    if (draft.shortMail) {
        // The short mail asks for the saved file, so the file must be there.
        saveFiles();
    }
    // An empty hook opens nothing, like a missing mail program, rather than throwing out of
    // the button's callback.
    const bool opened = hooks.openUrl && hooks.openUrl(draft.link);
    if (!opened) {
        setSendStatus(trWith("Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.",
                             kDonationAddress),
                      kToneWarning);
    } else if (!draft.shortMail) {
        setSendStatus(tr("Your mail program was asked to open the mail. Read the text and send it, or close it to "
                         "cancel."),
                      kToneDone);
    } else if (!savedPath.empty()) {
        setSendStatus(
            trWith("The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.",
                   savedPath),
            kToneDone);
    }
    // Otherwise the save failed: its failure text stays, since there is no file to attach.
}

void SpendeApp::copyText() {
    vexo::Root* root = findRoot();
    const bool copied =
        root != nullptr && root->setClipboardText && root->setClipboardText(donation.toText());
    if (copied) {
        setSendStatus(tr("Copied to the clipboard."), kToneDone);
    } else {
        setSendStatus(tr("The text could not be copied to the clipboard."), kToneError);
    }
}

void SpendeApp::backToLastGroup() {
    donation.currentGroup = Wheels;
    showStep(1);
}

}  // namespace vexospende::ui
