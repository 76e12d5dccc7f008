// A file dropped on the main window reaches the main loop as a file to open, like a menu command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "qt/MainWindow.h"
#include "shell/Commands.h"

namespace quillane {
namespace {

// What the window does with a drag of `urls`: whether it takes the drag, and what it posts on drop.
struct DropOutcome {
    bool accepted = false;
    std::optional<WindowMessage> posted;
};

DropOutcome Drop(MainWindow& window, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPointF inside(window.width() / 2.0, window.height() / 2.0);
    QDragEnterEvent enter(inside.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    if (enter.isAccepted()) QApplication::sendEvent(&window, &drop);
    return {enter.isAccepted(), window.Messages().Take()};
}

TEST(Drop, TheFirstLocalFileIsPostedToTheLoopAndOtherDragsAreRefused) {
    if (QApplication::instance() == nullptr) GTEST_SKIP() << "no display";
    AppState state;
    MainWindow window(state, BuildMenuBar(1024));
    window.resize(640, 480);

    const DropOutcome picture = Drop(window, {QUrl("https://example.org/a.png"), QUrl::fromLocalFile("/walls/b.png"),
                                              QUrl::fromLocalFile("/walls/c.png")});
    EXPECT_TRUE(picture.accepted);
    ASSERT_TRUE(picture.posted);
    EXPECT_EQ(picture.posted->kind, WindowMessage::Kind::OpenFile);
    EXPECT_EQ(picture.posted->path, "/walls/b.png");
    EXPECT_FALSE(window.Messages().Take());

    const DropOutcome remote = Drop(window, {QUrl("https://example.org/a.png")});
    EXPECT_FALSE(remote.accepted);
    EXPECT_FALSE(remote.posted);
}

}  // namespace
}  // namespace quillane
