#pragma once
// The picture strip's context menu: its entries in their order, which of
// them a right click enables, and the list commands they run.
#include <vector>

#include <QMenu>

namespace corvane::ui {

class PictureListCommands;
class WindowCommands;

// What a right click on the strip finds.
struct PictureMenuFacts {
    int pictures = 0;
    int selected = 0;
    bool captionsOn = false;
};

class PictureContextMenu : public QMenu {
    Q_OBJECT
public:
    PictureContextMenu(PictureListCommands& list, WindowCommands& commands, QWidget* parent = nullptr);

    // Enables the entries for `facts`.
    void enable_for(const PictureMenuFacts& facts);
    // The entry whose text (without its key) is `text`, or nullptr.
    QAction* entry(const QString& text) const;

private:
    std::vector<QAction*> entries_;  // in menu order, without the separators
};

}  // namespace corvane::ui
