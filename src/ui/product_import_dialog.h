#pragma once
// The dialog that asks for a product page's address and the kind of pictures
// to load from it. Created once, hidden (not destroyed) when it closes.
#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace corvane::ui {

inline constexpr int PRODUCT_ADDRESS_MAX_CHARS = 511;

// What the user asked for.
struct ProductRequest {
    bool confirmed = false;  // "确定" was pressed
    QString productUrl;      // as typed
    int pictureType = 0;     // 0 main pictures, 1 colour pictures, 2 both
};

class ProductImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProductImportDialog(QWidget* owner);

    // Shows the dialog modally: the picture types `dialogMode` offers (all
    // three for 3, else main pictures only), the first selected, the address
    // field empty.
    ProductRequest ask(int dialogMode);

    // Readies the dialog for one use without showing it.
    void prepare(int dialogMode);
    // The request the dialog's fields hold now, with `confirmed` as given.
    ProductRequest request(bool confirmed) const;

    QComboBox* pictureTypes() const { return pictureTypes_; }
    QLineEdit* address() const { return address_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QComboBox* pictureTypes_ = nullptr;
    QLineEdit* address_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace corvane::ui
