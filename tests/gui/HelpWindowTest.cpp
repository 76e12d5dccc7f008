#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "base/Paths.h"
#include "base/VersionRecordReader.h"
#include "fixtures/ScriptedPlatform.h"
#include "help/HelpText.h"
#include "qt/HelpWindow.h"
#include "qt/LinkLabel.h"
#include "shell/CommandDispatch.h"
#include "shell/Commands.h"

namespace quillane {
namespace {

// The desktop's way of showing help, with the real window.
class HelpPlatform : public ScriptedPlatform {
public:
    explicit HelpPlatform(HelpWindow& window) : window_(window) {}
    void ShowHelpWindow() override {
        ++helpShowings;
        window_.ShowModal();
    }

private:
    HelpWindow& window_;
};

class HelpWindowTest : public ::testing::Test {
protected:
    // Opens the help window through the Help menu's command and runs `whileOpen` once it is on
    // screen; `whileOpen` must close it. Returns whether the command returned.
    bool OpenFromMenu(const std::function<void()>& whileOpen) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
            EXPECT_TRUE(window.isModal());
            EXPECT_FALSE(state.AppActive) << "the main loop is suspended while help is open";
            ran = true;
            whileOpen();
        });
        // A close that never arrives (a key lost while the window was not yet active, on a busy
        // machine) fails the test instead of leaving it waiting for ever.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the help window was still open after 20 s";
            window.close();
        });
        watchdog.start(20000);
        state.AppActive = true;
        DispatchCommand(state, platform, CommandIdOf(Action::ShowHelp));
        EXPECT_TRUE(ran);
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(state.AppActive) << "closing resumes the main loop";
        return ran;
    }

    HelpWindow window{QString::fromStdString(VersionLabelText(RunningExecutable()))};
    HelpPlatform platform{window};
    AppState state;
};

TEST_F(HelpWindowTest, LooksAsDescribedAndCoversTheScreenWithoutBeingMaximised) {
    EXPECT_EQ(window.windowTitle(), "Quillane Help (Created By Vellacott)");
    EXPECT_EQ(window.VersionLabel()->text(), "Version  ") << "this test program carries no version record";
    EXPECT_EQ(window.ExitButton()->text(), "&Exit This Help Screen");
    QStringList captions;
    for (int page = 0; page < window.Pages()->count(); ++page) captions << window.Pages()->tabText(page);
    EXPECT_EQ(captions, (QStringList{"Version Information", "Wall Coordinates", "Program Requirements",
                                     "Config Variables", "How Tos", "Keys Used"}));
    EXPECT_EQ(window.Pages()->currentIndex(), 0);
    auto* keys = qobject_cast<QPlainTextEdit*>(window.Pages()->widget(5));
    ASSERT_NE(keys, nullptr);
    QFontMetrics metrics(keys->font());
    EXPECT_EQ(metrics.horizontalAdvance("iiii"), metrics.horizontalAdvance("WWWW")) << "the key columns line up";
    EXPECT_TRUE(keys->font().bold());
    EXPECT_FALSE(keys->isReadOnly());
    EXPECT_EQ(keys->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    OpenFromMenu([&] {
        EXPECT_FALSE(window.isMaximized());
        // Frame included, it fits the screen's available area, and so does its exit button.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Qt learns where the window manager put the frame from its notifications, a moment later.
        const bool fits = QTest::qWaitFor([&] { return area.contains(window.frameGeometry()); }, 5000);
        const QRect frame = window.frameGeometry();
        EXPECT_TRUE(fits) << frame.width() << " x " << frame.height() << " at (" << frame.x() << ", " << frame.y()
                          << ")";
        EXPECT_GE(window.frameGeometry().width(), area.width() - 2);
        EXPECT_GE(window.frameGeometry().height(), area.height() - 2);
        const QRect button(window.ExitButton()->mapToGlobal(QPoint(0, 0)), window.ExitButton()->size());
        EXPECT_TRUE(area.contains(button));
        QTest::mouseClick(window.ExitButton(), Qt::LeftButton);
    });
}

TEST_F(HelpWindowTest, MailLinkCopiesItsAddressFromItsContextMenu) {
    auto* link = window.findChild<LinkLabel*>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), "Any Comments/Feature Requests/Bug Reports Can Be Sent To quillane-feedback@example.org");
    EXPECT_EQ(link->url(), QUrl("mailto:quillane-feedback@example.org"));

    QGuiApplication::clipboard()->clear();
    QStringList offered;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) offered << action->text();
        menu->actions().front()->trigger();
        menu->close();
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), link->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(link, &request);
    EXPECT_EQ(offered, QStringList{"Copy Link Location"});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "mailto:quillane-feedback@example.org");
}

TEST_F(HelpWindowTest, EveryWayOfClosingResumesAndTheNextShowingKeepsPageSizeAndTyping) {
    // A size the user may give it, above its smallest size whatever the font.
    const QRect userGeometry(QPoint(40, 30), window.minimumSizeHint().expandedTo(QSize(700, 500)) + QSize(20, 20));
    OpenFromMenu([&] {
        window.Pages()->setCurrentIndex(3);
        auto* text = qobject_cast<QPlainTextEdit*>(window.Pages()->currentWidget());
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, "my note");
        window.setGeometry(userGeometry);
        window.close();  // what the close box and Alt+F4 do
    });
    OpenFromMenu([&] {
        EXPECT_EQ(window.Pages()->currentIndex(), 3);
        EXPECT_EQ(window.geometry().size(), userGeometry.size());
        auto* text = qobject_cast<QPlainTextEdit*>(window.Pages()->currentWidget());
        EXPECT_TRUE(text->toPlainText().endsWith("my note"));
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    OpenFromMenu([&] {
        // A mnemonic acts only in the active window.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);  // the button's mnemonic
    });
    EXPECT_EQ(platform.helpShowings, 3);
}

}  // namespace
}  // namespace quillane
