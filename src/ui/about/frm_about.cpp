#include "frm_about.h"

#include "etched_line.h"
#include "gothic_font.h"
#include "pakuro_version.h"
#include "program_icon.h"
#include "readable_colour.h"
#include "twips.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace pakuro {
namespace {

constexpr int kIconSize = 32;

QFont boldGothicFont(qreal pointSize)
{
    QFont font = gothicFont(pointSize);
    font.setBold(true);
    return font;
}

const QColor kBlack(0, 0, 0);
const QColor kLinkBlue(0, 0, 0xFF);

} // namespace

frmAbout::frmAbout()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A Japanese form's own font; the labels without a font of their own use it.
    setFont(gothicFont());
    // The client area gets the box's outer size: a title bar taller than the
    // classic one would otherwise cover the OK button at the bottom.
    setFixedSize(twipsToPixels(5265), twipsToPixels(3015));
    // Never moved by hand: a parentless dialog centres itself on the screen
    // when it is first shown.
    createIcon();
    createTexts();
    createSeparator();
    createButton();
    showTitleAndVersion();
}

void frmAbout::reject()
{
    okButton->click();
}

void frmAbout::createIcon()
{
    iconPicture = new QLabel(this);
    iconPicture->setObjectName(QStringLiteral("picIcon"));
    iconPicture->setAccessibleName(QStringLiteral("プログラムのアイコン"));
    iconPicture->setGeometry(twipsRect(240, 240, 540, 540));
    const QPixmap picture = programIcon().pixmap(kIconSize, kIconSize);
    if (!picture.isNull()) {
        // The box sizes itself to its picture.
        iconPicture->setPixmap(picture);
        iconPicture->resize(picture.deviceIndependentSize().toSize());
    }
}

void frmAbout::createTexts()
{
    titleLabel = createLabel("lblTitle", twipsRect(1050, 120, 3405, 480), boldGothicFont(18), {});
    versionLabel = createLabel("lblVersion", twipsRect(1050, 720, 3165, 225), gothicFont(11.25), {});
    descriptionLabel =
        createLabel("lblDescription", twipsRect(1050, 1080, 3405, 690), font(), kBlack,
                    QStringLiteral("FLASH PATHやPCカードアダプターなどで、ハードディスクなどに転送する場合、"
                                   "わずらわしい前処理を省く事が出来るソフトです。\n\n\n\n"));
    downloadLabel = createLabel("lblDisclaimer", twipsRect(240, 2040, 3270, 435), font(), kBlack,
                                QStringLiteral("最新版は、「ミルネ屋！」でダウンロードする事が出来ます。"));
    // Shown as text only: the address is not a link.
    addressLabel = createLabel("Label1", twipsRect(240, 2520, 3375, 255), gothicFont(9.75), kLinkBlue,
                               QStringLiteral("https://www.example.com/pakuro/"));
}

QLabel *frmAbout::createLabel(const char *name, const QRect &geometry, const QFont &font, const QColor &colour,
                              const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setGeometry(geometry);
    label->setFont(font);
    if (colour.isValid()) {
        // The box's own black and blue, unless a dark theme would swallow them.
        QPalette palette = label->palette();
        const QColor themed = palette.color(colour == kLinkBlue ? QPalette::Link : QPalette::WindowText);
        palette.setColor(QPalette::WindowText, readableOn(palette.color(QPalette::Window), colour,
                                                          {themed, palette.color(QPalette::WindowText)}));
        label->setPalette(palette);
    }
    return label;
}

void frmAbout::createSeparator()
{
    // Grey from 120 to 5684 twips at 1920 with white under it; the window
    // clips what lies past its right edge.
    separatorLine = new EtchedLine(this);
    separatorLine->setObjectName(QStringLiteral("Line1"));
    separatorLine->setGeometry(twipsToPixels(120), twipsToPixels(1920), twipsToPixels(5684 - 120), 2);
}

void frmAbout::createButton()
{
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("cmdOK"));
    okButton->setGeometry(twipsRect(3840, 2400, 1310, 345));
    okButton->setDefault(true);
    okButton->setFocus();
    connect(okButton, &QPushButton::clicked, this, &frmAbout::accept);
}

void frmAbout::showTitleAndVersion()
{
    const QString title = QString::fromLatin1(kApplicationTitle);
    setWindowTitle(title + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));
    versionLabel->setText(
        QStringLiteral("ﾊﾞｰｼﾞｮﾝ %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
    titleLabel->setText(title);
}

void showAboutBox()
{
    // The one loaded about box; the pointer clears itself when OK unloads it.
    static QPointer<frmAbout> loaded;
    if (!loaded)
        loaded = new frmAbout;
    loaded->show();
    loaded->raise();
    loaded->activateWindow();
}

} // namespace pakuro
