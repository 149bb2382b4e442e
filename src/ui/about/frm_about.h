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
// out of the task bar there. cmdOK is the default button; Enter, Esc and
// the frame's close button all press it, and pressing it unloads the box
// (the object deletes itself).
class frmAbout : public QDialog {
    Q_OBJECT
public:
    frmAbout();

    // Esc and the frame's close button come here: they press cmdOK.
    void reject() override;

private:
    void createIcon();
    void createTexts();
    void createSeparator();
    void createButton();
    QLabel *createLabel(const char *name, const QRect &geometry, const QFont &font, const QColor &colour,
                        const QString &text = {});
    void Form_Load();

    QLabel *picIcon = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDescription = nullptr;
    EtchedLine *Line1 = nullptr;
    QLabel *lblDisclaimer = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *cmdOK = nullptr;
};

// The "ﾊﾞｰｼﾞｮﾝ" menu item: shows the about box modeless. Creates and loads
// it when none is open; with one open, only keeps it visible and brings it
// to the front. Needs a QApplication.
void showAboutBox();

} // namespace pakuro
