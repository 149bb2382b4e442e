// What Form1 tells a screen reader: a Japanese name for every control that
// has no caption of its own to be read, and the labels of the two boxes
// beside the options as their boxes' buddies.
#include "file_list_box.h"
#include "form1.h"
#include "picture_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>

namespace pakuro {

void Form1::nameControls()
{
    // The labels name their boxes; without an "&" in the captions they
    // give no access key.
    Label3->setBuddy(Text3);
    Label8->setBuddy(Text4);

    // Buttons, check boxes, option buttons and labels are read by their
    // captions; the rest are named after the caption beside them or their
    // role.
    const std::pair<QWidget *, QString> names[] = {
        {Text1, QStringLiteral("読み込み先のフォルダ")},
        {Text2, QStringLiteral("書き込み先のフォルダ")},
        {File1, QStringLiteral("読み込み先のファイル一覧")},
        {File2, QStringLiteral("書き込み先のファイル一覧")},
        {Picture1, QStringLiteral("読込先画像の枠")},
        {Picture2, QStringLiteral("書込先画像の枠")},
        {Image1, QStringLiteral("読込先画像")},
        {Image2, QStringLiteral("書込先画像")},
        {menuBar(), QStringLiteral("メニュー バー")},
        {menuFile, menuFile->title()},
    };
    for (const auto &[control, name] : names)
        control->setAccessibleName(name);
}

} // namespace pakuro
