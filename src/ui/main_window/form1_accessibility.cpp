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
    newFolderNameLabel->setBuddy(newFolderNameBox);
    namePatternLabel->setBuddy(namePatternBox);

    // Buttons, check boxes, option buttons and labels are read by their
    // captions; the rest are named after the caption beside them or their
    // role.
    const std::pair<QWidget *, QString> names[] = {
        {sourceFolderBox, QStringLiteral("読み込み先のフォルダ")},
        {destinationFolderBox, QStringLiteral("書き込み先のフォルダ")},
        {sourceList, QStringLiteral("読み込み先のファイル一覧")},
        {destinationList, QStringLiteral("書き込み先のファイル一覧")},
        {sourceFrame, QStringLiteral("読込先画像の枠")},
        {destinationFrame, QStringLiteral("書込先画像の枠")},
        {sourceImage, QStringLiteral("読込先画像")},
        {destinationImage, QStringLiteral("書込先画像")},
        {menuBar(), QStringLiteral("メニュー バー")},
        {fileMenu, fileMenu->title()},
    };
    for (const auto &[control, name] : names)
        control->setAccessibleName(name);
}

} // namespace pakuro
