// The window's menus are the menu bar's model: items the model hides at the start stay hidden
// until a command shows them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "qt/MainWindow.h"
#include "shell/Commands.h"

namespace quillane {
namespace {

QStringList ShownItems(MainWindow& window, const QString& popup) {
    QStringList shown;
    for (QAction* title : window.menuBar()->actions()) {
        if (title->text() != popup || !title->menu()) continue;
        for (QAction* item : title->menu()->actions())
            if (item->isVisible()) shown << item->text();
    }
    return shown;
}

// Format 3's Resolution menu shows its three resolutions and the saves; a camera profile's fourth
// resolution shows once the profile names it.
TEST(WindowMenus, TheResolutionPlacesAfterTheThirdShowOnlyWhenNamed) {
    if (QApplication::instance() == nullptr) GTEST_SKIP() << "no display";
    AppState state;
    MainWindow window(state, BuildMenuBar(1024));
    const QStringList format3 = {"&Quick Save For All", "Walls For 640 Res", "Walls For 800 Res",
                                 "Walls For 1024 Res", "&Save In All Resolutions"};
    EXPECT_EQ(ShownItems(window, "&Resolution"), format3);

    window.SetMenuItem(CommandIdOf(Action::SelectWallResolution, 4), "Walls For 640x400 Res", true);
    QStringList withFourth = format3;
    withFourth.insert(4, "Walls For 640x400 Res");
    EXPECT_EQ(ShownItems(window, "&Resolution"), withFourth);
}

}  // namespace
}  // namespace quillane
