#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace pakuro {

class EtchedLine;

// The about box: the program's title, version and what it is for.
//
// A parentless top-level window, so that it neither dies with the main
// window nor lets the program end while it is open. Fixed dialog frame
// without minimise or maximise buttons, centred on the screen; Qt makes a
// parentless dialog transient for the application on X11, which keeps it
// out of the task bar there. OK is the default button; Enter, Esc and
// the frame's close button all press it, and pressing it unloads the box
// (the object deletes itself).
class frmAbout : public QDialog {
    Q_OBJECT
public:
    frmAbout();

    // Esc and the frame's close button come here: they press OK.
    void reject() override;

private:
    void createIcon();
    void createTexts();
    void createSeparator();
    void createButton();
    QLabel *createLabel(const char *name, const QRect &geometry, const QFont &font, const QColor &colour,
                        const QString &text = {});
    void showTitleAndVersion();

    // Each control carries its design name as its object name.
    QLabel *iconPicture = nullptr;       // picIcon
    QLabel *titleLabel = nullptr;        // lblTitle
    QLabel *versionLabel = nullptr;      // lblVersion
    QLabel *descriptionLabel = nullptr;  // lblDescription
    EtchedLine *separatorLine = nullptr; // Line1
    QLabel *downloadLabel = nullptr;     // lblDisclaimer
    QLabel *addressLabel = nullptr;      // Label1, the web address
    QPushButton *okButton = nullptr;     // cmdOK
};

// The "ﾊﾞｰｼﾞｮﾝ" menu item: shows the about box modeless. Creates and loads
// it when none is open; with one open, only keeps it visible and brings it
// to the front. Needs a QApplication.
void showAboutBox();

} // namespace pakuro
