/*
 * Opens real message boxes through QtPlatform and checks them from inside while they are up: a
 * long text must scroll in a box that fits the screen, and a short one must be a QMessageBox
 * showing its text literally. Both go through WithBox, which queues its checks before the blocking
 * call that opens the box. The last test asks FitsMessageBox directly, with screen sizes of its
 * own, so it opens no box.
 */
#include "qt/TextBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "qt/QtPlatform.h"

namespace quillane {
namespace {

// Shows a box through the desktop's platform and runs `whileOpen` with it once it is on screen;
// `whileOpen` must close it. A box that is still open after 20 s fails the test and is closed.
void WithBox(const std::function<void()>& show, const std::function<void(QWidget&)>& whileOpen) {
    bool ran = false;
    // Queued before show() is called, because show() holds this function until the box closes; the
    // event loop that runs meanwhile fires the timer. With no box within 5 s the callback returns
    // early and `ran` stays false.
    QTimer::singleShot(0, [&] {
        QWidget* box = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (box = QApplication::activeModalWidget()) != nullptr; }, 5000));
        if (!box) return;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
        ran = true;
        whileOpen(*box);
    });
    // An ASSERT that fails in `whileOpen` leaves only that lambda, with the box still up. Closing
    // it from here lets show() return, so that one failure doesn't hang the whole run. As a local,
    // the timer ends with this function and can't reach a later test's box.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        ADD_FAILURE() << "the box was still open after 20 s";
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    watchdog.start(20000);
    show();
    EXPECT_TRUE(ran);
}

// In screen coordinates, to compare with the screen's available area; a widget's own position is
// relative to its parent.
QRect OnScreen(const QWidget& widget) {
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

TEST(TextBox, ALongMessageScrollsInABoxThatFitsTheScreenWithItsOkButtonInReach) {
    if (QApplication::instance() == nullptr) GTEST_SKIP() << "no display";
    std::string text;
    // Word 0 ends a line by itself, then each 50th word does: 48 lines, ending at word2345 with
    // 20004 characters.
    for (int word = 0; text.size() < 20000; ++word) text += "word" + std::to_string(word) + (word % 50 ? " " : "\n");
    QtPlatform platform;
    WithBox([&] { platform.MessageBox(BoxOwner::None, text, "A Long Story", BoxIcon::None); },
            [&](QWidget& box) {
                EXPECT_EQ(box.windowTitle(), "A Long Story");
                auto* view = box.findChild<QPlainTextEdit*>("messageText");
                ASSERT_NE(view, nullptr) << "a long message shows in a text view";
                EXPECT_EQ(view->toPlainText().toStdString(), text) << "as plain text, whole";
                EXPECT_TRUE(view->isReadOnly());
                EXPECT_GT(view->verticalScrollBar()->maximum(), 0) << "the text scrolls";
                const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
                // Qt learns where the window manager put the frame from its notifications, a moment later.
                const bool fits = QTest::qWaitFor([&] { return area.contains(box.frameGeometry()); }, 5000);
                EXPECT_TRUE(fits) << box.frameGeometry().width() << " x " << box.frameGeometry().height();
                auto* buttons = box.findChild<QDialogButtonBox*>();
                ASSERT_NE(buttons, nullptr);
                QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
                ASSERT_NE(ok, nullptr);
                EXPECT_TRUE(ok->isVisible());
                // A button beyond the screen's edge still counts as visible, so its place is
                // checked too.
                EXPECT_TRUE(area.contains(OnScreen(*ok)));
                // The keys scroll the text, and Return closes the box as it closes any message box.
                QTest::keyClick(view, Qt::Key_PageDown);
                EXPECT_GT(view->verticalScrollBar()->value(), 0);
                // Sent to the text view, not to the button: the box must close even when the text
                // has the focus.
                QTest::keyClick(view, Qt::Key_Return);
                EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }, 5000));
            });
}

TEST(TextBox, AShortMessageIsAnOrdinaryMessageBoxOfPlainText) {
    if (QApplication::instance() == nullptr) GTEST_SKIP() << "no display";
    QtPlatform platform;
    WithBox([&] { platform.MessageBox(BoxOwner::None, "Hello <b>there</b>", "Greeting", BoxIcon::Error); },
            [&](QWidget& widget) {
                auto* box = qobject_cast<QMessageBox*>(&widget);
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->text(), "Hello <b>there</b>");
                // text() gives the tags back whatever the format, so only this shows that they
                // aren't rendered as bold.
                EXPECT_EQ(box->textFormat(), Qt::PlainText);
                EXPECT_EQ(box->icon(), QMessageBox::Critical);
                QTest::keyClick(box, Qt::Key_Return);
                EXPECT_TRUE(QTest::qWaitFor([&] { return !box->isVisible(); }, 5000));
            });
}

TEST(FitsMessageBox, AsLongAsTheTextLeavesRoomOnTheScreen) {
    const QFont font;
    const QRect tall(0, 0, 1280, 1024), shortScreen(0, 0, 800, 480);
    // Forty characters a line. The 100 lines would have about 10 pixels each on the tall screen,
    // and the 25 about 19 on the short one, before the box's own parts.
    const QString line = QString("word ").repeated(8);
    EXPECT_TRUE(FitsMessageBox("Welcome", font, shortScreen));
    EXPECT_TRUE(FitsMessageBox((line + "\n").repeated(10), font, tall));
    EXPECT_FALSE(FitsMessageBox((line + "\n").repeated(100), font, tall));
    EXPECT_FALSE(FitsMessageBox((line + "\n").repeated(25), font, shortScreen));
    // One line without a space or a line break: counting line breaks alone would let it pass as
    // short.
    EXPECT_FALSE(FitsMessageBox(QString(20000, 'w'), font, tall));
}

}  // namespace
}  // namespace quillane
