#pragma once
// The behaviour every small settings window of the program shares: a fixed
// client area with controls at fixed places, centred on the screen and owned
// by the main window; "确定" is the default button, "取消", Escape and the
// close box close without applying; the window is made once and re-shown
// with its fields reset; a rejected value gets a "提示" warning and the focus
// goes into the box it came from.
#include <QDialog>
#include <QRect>
#include <QString>

namespace corvane::ui {

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // `windowClass` becomes the object name, so the window can be found by it.
    SettingsDialog(QWidget* owner, const char* windowClass, const QString& title, QSize clientSize);

    // Resets the fields and runs the dialog modally; true when "确定" applied
    // the values. A request while the dialog is already shown only resets its
    // fields and focuses it, and gives false.
    bool run();

protected:
    // "确定" (default, calls try_accept) and "取消".
    void add_ok_cancel(QRect okPlace, QRect cancelPlace);

    // Shows the warning titled "提示" and puts the focus into `field`.
    void warn(QWidget* field, const QString& message);

    // Fills the fields for a new opening.
    virtual void reset_fields() = 0;
    // Checks the fields; applies them and calls accept() when they are valid.
    virtual void try_accept() = 0;
    // The field that gets the focus when the dialog is activated.
    virtual QWidget* first_field() const = 0;

    void showEvent(QShowEvent* event) override;

private:
    void centre_on_screen();
};

}  // namespace corvane::ui
