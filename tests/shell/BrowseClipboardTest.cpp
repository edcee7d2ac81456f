/*
 * Tests the clipboard history browser against fake clipboard, shell, process and user interface
 * objects. Records are put in the store by running a ClipboardSaver over the fake clipboard with a
 * clock that moves forward, so their dates follow the order given. A browser is then opened with a
 * fixed page size, and its list is read through PagedRows, column 1 holding the displayed text and
 * column 0 the keep icon. Tests act through the browser's buttons or methods and check the stored
 * records, the shell's requests and the messages shown.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "engine/ProgramLauncher.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeProcesses.h"
#include "platform/fake/FakeShell.h"
#include "shell/BrowseClipboard.h"
#include "shell/ClipboardSaver.h"
#include "shell/DataFileFixture.h"
#include "store/Settings.h"

namespace agendix::shell {
namespace {

class BrowseClipboardTest : public testing::DataFileFixture {
  protected:
    BrowseClipboardTest() {
        // Set before any saver exists, because store() hands each saver these values and the saver
        // only records while monitoring is on.
        settings_.values().monitorClipboard = true;
        settings_.values().maxClipboardEntries = 0;
    }

    // Stores the texts through the saver, a minute apart, oldest first.
    void store(const std::vector<std::string>& texts) {
        // A fresh saver per call, reading the current clipboard, clock and settings.
        ClipboardSaver saver(access_, clipboard_, clock_, settings_.values());
        for (const std::string& text : texts) {
            clipboard_.setText(text);
            // The clock moves on before each look, so each text is dated after the one before it.
            clock_.advance(6000);
            saver.look();
        }
    }
    std::vector<std::string> stored() {
        std::vector<std::string> texts;
        // Records come back in KeyClipDate order, so the result follows the order they were stored
        // in.
        for (const auto& entry : all<store::Clipboard>(store::clipboardTable(), "KeyClipDate")) {
            // Folding the keep flag into the text lets one comparison check both.
            texts.push_back(entry.ClipContents + (entry.ClipKeep != 0 ? " [kept]" : ""));
        }
        return texts;
    }
    std::vector<QString> lines(BrowseClipboard& browser) {
        std::vector<QString> result;
        widgets::PagedRows& rows = browser.list()->rows();
        for (int row = 0; row < rows.rowCount(); ++row) {
            // Column 1 holds the text as displayed, where a newline shows as a space: "line one\n"
            // is listed as "line one ".
            result.push_back(rows.data(row, 1, Qt::DisplayRole).toString());
        }
        return result;
    }
    void select(BrowseClipboard& browser, const QString& text) {
        widgets::PagedRows& rows = browser.list()->rows();
        for (int row = 0; row < rows.rowCount(); ++row) {
            if (rows.data(row, 1, Qt::DisplayRole).toString() == text) {
                // Making the row current and showing the page is what the browser's actions then
                // work on.
                rows.setCurrent(row);
                browser.list()->showPage();
                return;
            }
        }
        // FAIL() ends this helper only; the calling test carries on with the row left unchanged.
        FAIL() << text.toStdString() << " not listed";
    }
    ClipboardBrowserPorts ports() { return {access_, settings_, clipboard_, ui_, launcher_}; }
    // A browser whose page holds every entry, whatever the size of its hidden list.
    std::unique_ptr<BrowseClipboard> open() {
        auto browser = std::make_unique<BrowseClipboard>(ports());
        // A fixed page of 20 rows stops the page size being taken from the hidden widget's layout,
        // and reload fills it again.
        browser->list()->setFixedPageSize(20);
        browser->list()->reload();
        return browser;
    }

    // The settings' INI files live under the fixture's temporary directory.
    store::Settings settings_{access_, store::IniLocations(dir_.path() / "config", dir_.path()),
                              ui_, [] { return std::string("ann"); }};
    platform::FakeClipboard clipboard_;
    platform::FakeShell shell_;
    platform::FakeProcesses processes_;
    // The two callbacks do nothing, so only the fake shell and processes see what the launcher
    // does.
    engine::ProgramLauncher launcher_{shell_, processes_, ui_,
                                      [](std::string_view, std::string_view) {},
                                      [](std::int32_t, std::uint32_t) {}};
};

TEST_F(BrowseClipboardTest, ByDateListsEntriesNotKeptFirstAndByContentByKey) {
    store({"zebra crossing", "apple pie", "mango"});
    auto window = open();
    BrowseClipboard& browser = *window;
    EXPECT_EQ(lines(browser), (std::vector<QString>{"zebra crossing", "apple pie", "mango"}));
    select(browser, "zebra crossing");
    browser.toggleSave();
    // Keeping "zebra crossing" moves it after the entries not kept, while the others stay in date
    // order.
    EXPECT_EQ(lines(browser), (std::vector<QString>{"apple pie", "mango", "zebra crossing"}));
    widgets::PagedRows& rows = browser.list()->rows();
    EXPECT_FALSE(rows.data(0, 0, Qt::DecorationRole).isValid());
    EXPECT_TRUE(rows.data(2, 0, Qt::DecorationRole).isValid()) << "the keep icon";

    // Order 1 is the "By Content" tab, which sorts the texts alphabetically.
    browser.list()->rows().setOrder(1);
    EXPECT_EQ(rows.orderTab(0), "By Date");
    EXPECT_EQ(rows.orderTab(1), "By Content");
    EXPECT_EQ(lines(browser), (std::vector<QString>{"apple pie", "mango", "zebra crossing"}));
}

// Opened in the frame as the program opens it, at its normal size, the list shows every entry
// that fits its height, not the one row of the list as it was laid out while hidden.
TEST_F(BrowseClipboardTest, AtItsNormalSizeTheListShowsEveryEntryThatFits) {
    store({"zebra crossing", "apple pie", "mango"});
    QMdiArea area;
    area.resize(900, 600);
    area.show();
    // The area takes the browser as a subwindow, and closeAllSubWindows at the end deletes it
    // because of WA_DeleteOnClose.
    auto* browser = new BrowseClipboard(ports());
    browser->setAttribute(Qt::WA_DeleteOnClose);
    area.addSubWindow(browser);
    browser->show();
    // Letting events run gives the visible window its real size before the rows are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(lines(*browser), (std::vector<QString>{"zebra crossing", "apple pie", "mango"}));
    area.closeAllSubWindows();
}

// Its place is that of its window inside the frame, kept from one opening to the next.
TEST_F(BrowseClipboardTest, TheWindowOpensWhereItWasClosed) {
    QMdiArea area;
    area.resize(900, 600);
    area.show();
    const QRect place(40, 30, 600, 360);
    for (int opening = 0; opening < 2; ++opening) {
        auto* browser = new BrowseClipboard(ports());
        browser->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = area.addSubWindow(browser);
        browser->show();
        if (opening == 0) {
            sub->setGeometry(place);
        } else {
            EXPECT_EQ(sub->geometry(), place);
        }
        sub->close();
        // The first browser is destroyed here before the second is built, so the second opening
        // can only get its place from what the first one left.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(BrowseClipboardTest, TextsNamingAnAddressOrProgramAreColoured) {
    store({"see http://example.com", "plain words"});
    auto window = open();
    BrowseClipboard& browser = *window;
    widgets::PagedRows& rows = browser.list()->rows();
    // Only the text naming an address gets a foreground colour.
    EXPECT_TRUE(rows.data(0, 1, Qt::ForegroundRole).isValid());
    EXPECT_FALSE(rows.data(1, 1, Qt::ForegroundRole).isValid());
}

TEST_F(BrowseClipboardTest, ToggleSaveMarksAndUnmarksTheEntry) {
    store({"keep me"});
    auto window = open();
    BrowseClipboard& browser = *window;
    browser.button("&Toggle Save")->click();
    EXPECT_EQ(stored(), std::vector<std::string>{"keep me [kept]"});
    browser.button("&Toggle Save")->click();
    EXPECT_EQ(stored(), std::vector<std::string>{"keep me"});
}

TEST_F(BrowseClipboardTest, DeletingAKeptEntryAsksFirst) {
    store({"throw away", "precious"});
    auto window = open();
    BrowseClipboard& browser = *window;
    // The current row is the oldest entry, which is not kept, so it goes at once.
    browser.button("&Delete")->click();
    EXPECT_TRUE(ui_.shown().empty()) << "an entry not kept goes without a question";
    EXPECT_EQ(stored(), std::vector<std::string>{"precious"});

    browser.toggleSave();
    // The answer is queued before the click, so the question asked by Delete gets No.
    ui_.answer(platform::No);
    browser.button("&Delete")->click();
    ASSERT_EQ(ui_.shown().size(), 1U);
    EXPECT_EQ(
        ui_.shown()[0].text,
        "This clipboard record has a \"Save\" indicator.  Are you sure you want to delete it?");
    EXPECT_EQ(ui_.shown()[0].caption, "Delete Record");
    EXPECT_EQ(ui_.shown()[0].buttons, platform::Yes | platform::No);
    EXPECT_EQ(ui_.shown()[0].defaultButton, platform::No);
    EXPECT_EQ(stored(), std::vector<std::string>{"precious [kept]"});

    ui_.answer(platform::Yes);
    browser.button("&Delete")->click();
    EXPECT_TRUE(stored().empty());
    // With nothing left to delete the button is disabled.
    EXPECT_FALSE(browser.button("&Delete")->isEnabled());
}

TEST_F(BrowseClipboardTest, CopyPutsTheTextBackWithoutTrailingBlanks) {
    store({"line one\n", "other"});
    auto window = open();
    BrowseClipboard& browser = *window;
    select(browser, "line one ");
    clipboard_.setText("something new");
    browser.button("&Copy to Clipboard")->click();
    // The trailing newline is dropped and the text replaces what was put on the clipboard just
    // before.
    EXPECT_EQ(clipboard_.contents, "line one");
}

TEST_F(BrowseClipboardTest, RunOpensEachAddressAndProgramNamed) {
    store({"mail mailto:bob@example.com or see http://example.com, then run tool.exe",
           "www.example.org"});
    auto window = open();
    BrowseClipboard& browser = *window;
    // Run acts on the current row, the first record, which names three targets.
    browser.button("&Run")->click();
    std::vector<std::string> opened;
    for (const auto& request : shell_.requests) {
        opened.push_back(request.verb + " " + request.file);
    }
    // The expected order is not the order in the text, and the comma after the web address stays
    // part of it.
    EXPECT_EQ(opened, (std::vector<std::string>{"open http://example.com,",
                                                "open mailto:bob@example.com", "open tool.exe"}));
    shell_.requests.clear();
    select(browser, "www.example.org");
    browser.button("&Run")->click();
    ASSERT_EQ(shell_.requests.size(), 1U);
    EXPECT_EQ(shell_.requests[0].file, "http://www.example.org");
}

TEST_F(BrowseClipboardTest, ViewShowsTheEntryReadOnly) {
    store({"the whole text"});
    auto window = open();
    BrowseClipboard& browser = *window;
    bool seen = false;
    // The check is queued before the click because View runs the form in its own event loop until
    // it closes; the timer fires inside that loop, inspects the form and rejects it so click() can
    // return.
    QTimer::singleShot(0, [&] {
        auto* form = browser.findChild<UpdateClipboard*>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), "Clipboard Record");
        auto* contents = form->findChild<QPlainTextEdit*>(QStringLiteral("contents"));
        ASSERT_NE(contents, nullptr);
        EXPECT_EQ(contents->toPlainText(), "the whole text");
        EXPECT_TRUE(contents->isReadOnly());
        seen = true;
        form->reject();
    });
    browser.button("&View")->click();
    // Still false here would mean the form never opened while the click ran.
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace agendix::shell
