#pragma once

#include <QTextDocument>

namespace pakuro {

// The document a page of the help file is shown in. Rich text fetches what
// a page names by itself (images, style sheets, from any path, a FIFO or
// /dev/zero included); this one fetches nothing: an image shows as a blank
// pixel, a style sheet as none, and the help file stays the only file read.
class HelpPageDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

} // namespace pakuro
