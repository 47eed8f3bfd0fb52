#pragma once
// The four setting groups under the picture strip: caption, logo, background
// music and video output. Each is a group box with an inner panel holding its
// controls at their fixed places, and knows its own enabling rule; what a
// control does to the album is the main window's business.
#include <QGroupBox>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvane::ui {

// A group box with a panel of the same size on it; the controls live on the panel.
class ControlGroup : public QGroupBox {
    Q_OBJECT
public:
    ControlGroup(QWidget* parent, const QString& title, const QString& accessibleName, QRect place);
    QWidget* panel() const { return panel_; }
    void set_height(int height);

private:
    QWidget* panel_;
};

// Fills a drop-down list with `entries` and selects `selected`.
void fill_drop_down_list(QComboBox* list, const QStringList& entries, int selected);

class CaptionGroup : public ControlGroup {
    Q_OBJECT
public:
    CaptionGroup(QWidget* parent, int y);

    // Every control but the switch is enabled exactly when the switch is
    // enabled and checked; the position list and the text box also need a
    // single selected picture.
    void apply_enabling();
    void set_single_picture_selected(bool single);
    // The sample in the scheme's colours (0xRRGGBB) while captions are on,
    // else on white. An outlined scheme is shown on the panel's colour.
    void show_sample(unsigned textRgb, unsigned boxRgb, bool outlined);
    void set_sample_font(const QString& family);

    QCheckBox* enable;
    QComboBox* position;
    QLineEdit* text;
    QComboBox* font;
    QComboBox* size;
    QComboBox* color;
    QLabel* sample;
    QPushButton* help;

private:
    bool singlePicture_ = false;
};

class LogoGroup : public ControlGroup {
    Q_OBJECT
public:
    LogoGroup(QWidget* parent, int y);

    // Every control but the switch is enabled exactly when the switch is checked.
    void apply_enabling();

    QCheckBox* enable;
    QComboBox* position;
    QLineEdit* path;
    QPushButton* choose;
    QPushButton* help;
};

class BgsoundGroup : public ControlGroup {
    Q_OBJECT
public:
    // `extraHeight` is the music list's extra height E: the group is 62 + 2E high.
    BgsoundGroup(QWidget* parent, int y, int extraHeight);

    // With the switch on, the options, the list and "添加" are enabled, and
    // "删除" and "试听" when a music row is selected; with it off, none.
    void apply_enabling();

    QCheckBox* enable;
    QCheckBox* fitPause;
    QCheckBox* loopPictures;
    QListWidget* list;
    QPushButton* add;
    QPushButton* remove;
    QPushButton* audition;
};

class OutputGroup : public ControlGroup {
    Q_OBJECT
public:
    OutputGroup(QWidget* parent, int y);

    // Shows the pause list, or instead the read-only fitted pause text.
    void show_fitted_pause(bool fitted);
    bool shows_fitted_pause() const;

    QComboBox* size;
    QComboBox* pause;
    QLineEdit* fittedPause;
    QCheckBox* motion;  // a slow pan and zoom through every picture's hold
    QPushButton* generate;
};

// The music list's extra height E for a screen of `dpi`: the list is 36
// pixels high, 44 from 97 dots per inch on, and E is what exceeds 36.
int music_list_extra_height(int dpi);

}  // namespace corvane::ui
